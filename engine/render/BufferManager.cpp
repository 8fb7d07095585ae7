/*
 * Keeps vertex and index buffers in slots and hands out the slot numbers as handles. Creating a
 * buffer fills a slot and ties it to a shared vertex format; after that it is locked or filled by
 * handle, bound to the device and released. On top of this, the 2D functions write screen quads,
 * given in fractions of the viewport, as pixel positions, either one quad per buffer or many in a
 * batch between BeginQuadBatch and EndQuadBatch. Calls with an unknown handle or a slot without a
 * buffer write nothing.
 */
#include "engine/render/BufferManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/MeshVertex.h"
#include "engine/render/ParticleVertex.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SkinnedVertex.h"

BufferManager g_BufferManager;

namespace {

// Four corners in triangle strip order make one quad.
const UINT QuadVertexCount = 4;
// In a batch each quad is two separate triangles, since one strip would join neighbouring quads.
const UINT BatchQuadVertexCount = 6;
const UINT IndexSize = 2;

// The bytes of `count` elements of `size` bytes, or 0 when the count is not
// positive or the bytes do not fit the device's 32-bit lengths.
UINT BufferBytes(int count, UINT size) {
  if (count <= 0) return 0;
  // The product is formed in 64 bits because it could wrap in 32: 200,000,000 elements of 28 bytes
  // are 5,600,000,000 bytes, which is over the limit and gives 0. The callers take 0 as "create no
  // buffer".
  const uint64_t bytes = uint64_t(count) * size;
  return bytes <= UINT32_MAX ? static_cast<UINT>(bytes) : 0;
}

bool SameElement(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
  return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type && a.Method == b.Method &&
         a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}

// The declaration is left out of the comparison: a caller's format usually has none yet and must
// still match the stored entry that does. The counts are compared first, so the loop stays within
// both element lists.
bool SameFormat(const VertexFormat& a, const VertexFormat& b) {
  if (a.elementCount != b.elementCount || a.fvf != b.fvf || a.stride != b.stride) return false;
  for (int i = 0; i < a.elementCount; ++i) {
    if (!SameElement(a.elements[i], b.elements[i])) return false;
  }
  return true;
}

template <typename Vertex>
VertexFormat PredefinedFormat() {
  // The declaration stays null here; FindOrAddFormat creates it when a buffer first uses the
  // format.
  return {Vertex::Fvf, Vertex::ElementCount, Vertex::Elements, nullptr, sizeof(Vertex)};
}

// Places a corner given in viewport fractions, keeping the vertex's rhw.
void PlaceCorner(ScreenVertex& vertex, const ViewportRect& viewport, float x, float y, float z,
                 D3DCOLOR colour, float u, float v) {
  // With an 800 x 600 viewport at 0, 0, the fractions 0.25 and 0.5 become the pixel position 200,
  // 300.
  vertex.x = viewport.x + x * viewport.width;
  vertex.y = viewport.y + y * viewport.height;
  vertex.z = z;
  vertex.colour = colour;
  vertex.u = u;
  vertex.v = v;
}

}  // namespace

BufferManager::BufferManager()
    : window(nullptr),
      currentVertexBuffer(-1),
      currentIndexBuffer(-1),
      batchViewport(),
      batchPosition(0),
      batchHandle(-1),
      batchVertices(nullptr),
      particleVertexFormat(),
      skinnedVertexFormat(),
      screenVertexFormat(),
      meshVertexFormat() {}

BufferManager::~BufferManager() {
  for (VertexBufferSlot& slot : vertexBuffers) {
    if (slot.buffer) slot.buffer->Release();
  }
  for (IndexBufferSlot& slot : indexBuffers) {
    if (slot.buffer) slot.buffer->Release();
  }
  // Slots refer to formats by index and may share one, so the declarations are released here, once
  // per format, and not with the buffers.
  for (VertexFormat& format : formats) {
    if (format.declaration) format.declaration->Release();
  }
}

// The predefined formats are empty until this has run, so it must come before buffers are created
// from them. Existing slots are left as they are.
void BufferManager::Init(HWND window) {
  this->window = window;
  currentVertexBuffer = -1;
  currentIndexBuffer = -1;
  DefineVertexFormats();
}

void BufferManager::DefineVertexFormats() {
  particleVertexFormat = PredefinedFormat<ParticleVertex>();
  skinnedVertexFormat = PredefinedFormat<SkinnedVertex>();
  screenVertexFormat = PredefinedFormat<ScreenVertex>();
  meshVertexFormat = PredefinedFormat<MeshVertex>();
}

bool BufferManager::IsVertexHandle(int handle) const {
  return handle >= 0 && handle < static_cast<int>(vertexBuffers.size());
}

bool BufferManager::IsIndexHandle(int handle) const {
  return handle >= 0 && handle < static_cast<int>(indexBuffers.size());
}

// Returns the index of an equal format or appends a new one. Entries are not removed or reordered,
// which keeps the indices stored in the slots valid.
int BufferManager::FindOrAddFormat(const VertexFormat& format) {
  for (size_t i = 0; i < formats.size(); ++i) {
    if (SameFormat(formats[i], format)) return static_cast<int>(i);
  }
  VertexFormat added = format;
  // A pointer that came in with the caller's format is not taken over, since the destructor
  // releases what the entry holds.
  added.declaration = nullptr;
  IDirect3DDevice9* device = g_RenderDevice.device;
  if (!device || FAILED(device->CreateVertexDeclaration(added.elements, &added.declaration))) {
    added.declaration = nullptr;
  }
  // The entry is added even without a declaration, so the slot still gets a valid index and its
  // stride can be looked up.
  formats.push_back(added);
  return static_cast<int>(formats.size()) - 1;
}

// The handle is both input and output. A value that names no slot, such as -1, gets a new slot and
// is overwritten; a valid one keeps its number, and its old buffer is replaced.
int BufferManager::CreateVertexBuffer(int& handle, VertexFormat format, int vertexCount) {
  if (!IsVertexHandle(handle)) {
    vertexBuffers.push_back({-1, nullptr, false, 0});
    handle = static_cast<int>(vertexBuffers.size()) - 1;
  }
  // The reference is taken after push_back, which may move the slots in memory.
  VertexBufferSlot& slot = vertexBuffers[handle];
  if (slot.buffer) slot.buffer->Release();
  slot.buffer = nullptr;
  slot.formatIndex = FindOrAddFormat(format);
  const UINT bytes = BufferBytes(vertexCount, format.stride);
  if (!g_RenderDevice.device || bytes == 0 ||
      FAILED(g_RenderDevice.CreateVertexBuffer(bytes, format.fvf, &slot.buffer))) {
    slot.buffer = nullptr;
  }
  // A slot without a buffer counts zero vertices, so the quad writers turn it away even though it
  // is marked valid.
  slot.vertexCount = slot.buffer ? static_cast<UINT>(vertexCount) : 0;
  slot.valid = true;
  return handle;
}

// Follows the same scheme as CreateVertexBuffer, without a format: a known handle is reused, an
// unknown one is replaced by a new slot's number.
int BufferManager::CreateIndexBuffer(int& handle, int indexCount) {
  if (!IsIndexHandle(handle)) {
    indexBuffers.push_back({nullptr, false, 0});
    handle = static_cast<int>(indexBuffers.size()) - 1;
  }
  IndexBufferSlot& slot = indexBuffers[handle];
  if (slot.buffer) slot.buffer->Release();
  slot.buffer = nullptr;
  const UINT bytes = BufferBytes(indexCount, IndexSize);
  if (!g_RenderDevice.device || bytes == 0 || FAILED(g_RenderDevice.CreateIndexBuffer(bytes, &slot.buffer))) {
    slot.buffer = nullptr;
  }
  slot.indexCount = slot.buffer ? static_cast<UINT>(indexCount) : 0;
  slot.valid = true;
  return handle;
}

void* BufferManager::LockVertexBuffer(int handle) {
  if (!IsVertexHandle(handle) || !vertexBuffers[handle].buffer) return nullptr;
  void* data = nullptr;
  // Offset 0 with size 0 locks the whole buffer. A non-null result must be paired with
  // UnlockVertexBuffer.
  if (FAILED(vertexBuffers[handle].buffer->Lock(0, 0, &data, 0))) return nullptr;
  return data;
}

void BufferManager::UnlockVertexBuffer(int handle) {
  if (!IsVertexHandle(handle) || !vertexBuffers[handle].buffer) return;
  vertexBuffers[handle].buffer->Unlock();
}

void BufferManager::FillVertexBuffer(int handle, const void* data, UINT size) {
  void* target = LockVertexBuffer(handle);
  if (!target) return;
  const VertexBufferSlot& slot = vertexBuffers[handle];
  // The copy is cut to what the slot was created for: 4 vertices with a stride of 20 take 80
  // bytes, even if the caller passes 200. The source must hold at least the bytes that are copied.
  const uint64_t capacity = uint64_t(slot.vertexCount) * formats[slot.formatIndex].stride;
  memcpy(target, data, static_cast<size_t>(std::min<uint64_t>(size, capacity)));
  UnlockVertexBuffer(handle);
}

void* BufferManager::LockIndexBuffer(int handle) {
  if (!IsIndexHandle(handle) || !indexBuffers[handle].buffer) return nullptr;
  void* data = nullptr;
  if (FAILED(indexBuffers[handle].buffer->Lock(0, 0, &data, 0))) return nullptr;
  return data;
}

void BufferManager::UnlockIndexBuffer(int handle) {
  if (!IsIndexHandle(handle) || !indexBuffers[handle].buffer) return;
  indexBuffers[handle].buffer->Unlock();
}

void BufferManager::FillIndexBuffer(int handle, const void* data, UINT size) {
  void* target = LockIndexBuffer(handle);
  if (!target) return;
  // Six indices make room for 12 bytes; data beyond that is dropped.
  const uint64_t capacity = uint64_t(indexBuffers[handle].indexCount) * IndexSize;
  memcpy(target, data, static_cast<size_t>(std::min<uint64_t>(size, capacity)));
  UnlockIndexBuffer(handle);
}

// Binds the buffer together with the format and stride it was created with, so the caller passes
// just the handle. A released slot changes nothing on the device.
void BufferManager::SetVertexBuffer(UINT stream, int handle) {
  IDirect3DDevice9* device = g_RenderDevice.device;
  if (!device || !IsVertexHandle(handle) || !vertexBuffers[handle].valid) return;
  const VertexBufferSlot& slot = vertexBuffers[handle];
  const VertexFormat& format = formats[slot.formatIndex];
  device->SetVertexDeclaration(format.declaration);
  device->SetFVF(format.fvf);
  g_RenderDevice.SetStreamSource(stream, slot.buffer, format.fvf, format.stride);
  currentVertexBuffer = handle;
}

// Released slots are not turned away here: their buffer is null, which leaves the device without
// an index buffer.
void BufferManager::SetIndices(int handle) {
  IDirect3DDevice9* device = g_RenderDevice.device;
  if (!device || !IsIndexHandle(handle)) return;
  device->SetIndices(indexBuffers[handle].buffer);
  currentIndexBuffer = handle;
}

// The slot itself stays in the list, because removing it would shift the handles after it. Passing
// the same handle to CreateVertexBuffer fills it again.
void BufferManager::ReleaseVertexBuffer(int handle) {
  if (!IsVertexHandle(handle) || !vertexBuffers[handle].valid) return;
  VertexBufferSlot& slot = vertexBuffers[handle];
  if (slot.buffer) slot.buffer->Release();
  slot.buffer = nullptr;
  slot.vertexCount = 0;
  slot.valid = false;
}

void BufferManager::ReleaseIndexBuffer(int handle) {
  if (!IsIndexHandle(handle) || !indexBuffers[handle].valid) return;
  IndexBufferSlot& slot = indexBuffers[handle];
  if (slot.buffer) slot.buffer->Release();
  slot.buffer = nullptr;
  slot.indexCount = 0;
  slot.valid = false;
}

// ---- 2D quads ---------------------------------------------------------------

ScreenVertex* BufferManager::LockScreenQuad(int handle, ViewportRect& viewport) {
  // The check covers the number of vertices, not their format: the handle must belong to a buffer
  // of ScreenVertex, or the corners are written with the wrong layout.
  if (!IsVertexHandle(handle) || vertexBuffers[handle].vertexCount < QuadVertexCount) return nullptr;
  viewport = g_RenderDevice.GetViewport();
  return static_cast<ScreenVertex*>(LockVertexBuffer(handle));
}

void BufferManager::WriteScreenQuad(int handle, float x, float y, float width, float height, D3DCOLOR colour,
                                    float uL, float vT, float uR, float vB, float z) {
  WriteScreenQuadColors(handle, x, y, width, height, colour, colour, colour, colour, uL, vT, uR, vB, z);
}

// The corners go bottom left, top left, bottom right, top right, which forms a triangle strip. y
// grows downwards, so y + height is the bottom edge. Positions are fixed with the viewport of this
// moment; after a change of viewport the quad has to be written again.
void BufferManager::WriteScreenQuadColors(int handle, float x, float y, float width, float height,
                                          D3DCOLOR topLeft, D3DCOLOR topRight, D3DCOLOR bottomLeft,
                                          D3DCOLOR bottomRight, float uL, float vT, float uR, float vB,
                                          float z) {
  ViewportRect viewport;
  ScreenVertex* vertices = LockScreenQuad(handle, viewport);
  if (!vertices) return;
  PlaceCorner(vertices[0], viewport, x, y + height, z, bottomLeft, uL, vB);
  PlaceCorner(vertices[1], viewport, x, y, z, topLeft, uL, vT);
  PlaceCorner(vertices[2], viewport, x + width, y + height, z, bottomRight, uR, vB);
  PlaceCorner(vertices[3], viewport, x + width, y, z, topRight, uR, vT);
  UnlockVertexBuffer(handle);
}

void BufferManager::RotatedQuadCorners(float corners[4][2], float angle, float centreX, float centreY,
                                       float width, float height) {
  const float signs[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  float c = std::cos(angle * DegreesToRadiansFactor);
  float s = std::sin(angle * DegreesToRadiansFactor);
  for (int i = 0; i < 4; ++i) {
    // The corner is turned in a space 4 wide and 3 high, so that a quad keeps its shape on a 4:3
    // viewport. Without rotation the factors cancel: 4/3 * 0.375 = 0.5, half the width to each
    // side. At 90 degrees, a quad of 0.3 x 0.2 on 800 x 600 pixels, 240 x 120 upright, comes out
    // 120 wide and 240 high.
    float x = signs[i][0] * width * 4.0f / 3.0f;
    float y = signs[i][1] * height;
    corners[i][0] = centreX + (x * c - y * s) * 0.375f;
    corners[i][1] = centreY + (x * s + y * c) * 0.5f;
  }
}

void BufferManager::WriteRotatedScreenQuad(int handle, float angle, float centreX, float centreY, float width,
                                           float height, D3DCOLOR colour, float uL, float vT, float uR,
                                           float vB, float z) {
  ViewportRect viewport;
  ScreenVertex* vertices = LockScreenQuad(handle, viewport);
  if (!vertices) return;
  float corners[4][2];
  RotatedQuadCorners(corners, angle, centreX, centreY, width, height);
  // These follow the order of the signs in RotatedQuadCorners: left bottom, left top, right
  // bottom, right top.
  const float u[4] = {uL, uL, uR, uR};
  const float v[4] = {vB, vT, vB, vT};
  for (int i = 0; i < 4; ++i)
    PlaceCorner(vertices[i], viewport, corners[i][0], corners[i][1], z, colour, u[i], v[i]);
  UnlockVertexBuffer(handle);
}

// The buffer stays locked until EndQuadBatch, so the batch must be ended before it is drawn. If
// the lock fails, the pointer stays null and the calls up to the end do nothing.
void BufferManager::BeginQuadBatch(int handle) {
  batchHandle = handle;
  batchPosition = 0;
  batchVertices = static_cast<ScreenVertex*>(LockVertexBuffer(handle));
  if (batchVertices) batchViewport = g_RenderDevice.GetViewport();
}

void BufferManager::AddQuadToBatch(float x, float y, float width, float height, D3DCOLOR colour, float uL,
                                   float vT, float uR, float vB, float z) {
  if (!batchVertices) return;
  // A quad that does not fit whole is dropped: a buffer of 12 vertices takes two quads, and the
  // third would need 18.
  if (batchPosition + BatchQuadVertexCount > vertexBuffers[batchHandle].vertexCount) return;
  ScreenVertex* v = batchVertices + batchPosition;
  const ViewportRect& viewport = batchViewport;
  // The triangles are bottom left, top left, bottom right and then bottom right, top left, top
  // right. They share the diagonal and turn the same way, so culling treats both alike.
  PlaceCorner(v[0], viewport, x, y + height, z, colour, uL, vB);
  PlaceCorner(v[1], viewport, x, y, z, colour, uL, vT);
  PlaceCorner(v[2], viewport, x + width, y + height, z, colour, uR, vB);
  PlaceCorner(v[3], viewport, x + width, y + height, z, colour, uR, vB);
  PlaceCorner(v[4], viewport, x, y, z, colour, uL, vT);
  PlaceCorner(v[5], viewport, x + width, y, z, colour, uR, vT);
  batchPosition += BatchQuadVertexCount;
}

void BufferManager::EndQuadBatch() {
  if (batchVertices) UnlockVertexBuffer(batchHandle);
  // Clearing the pointer stops later AddQuadToBatch calls from writing to unlocked memory and
  // makes a second end harmless.
  batchVertices = nullptr;
}
