// The one global owner of vertex buffers, 16-bit index buffers and vertex
// declarations. Callers hold int handles (-1 = none yet); one declaration is
// made per distinct vertex format and shared. The quad writers fill
// pre-transformed screen quads given in fractions of the current viewport
// (y grows downward, no half-pixel offset) and never touch rhw.
#pragma once

#include <vector>

#include "engine/render/IndexBufferSlot.h"
#include "engine/render/ScreenVertex.h"
#include "engine/render/VertexBufferSlot.h"
#include "engine/render/VertexFormat.h"
#include "engine/render/ViewportRect.h"
#include "platform/d3d9/D3D9.h"

class BufferManager {
 public:
  BufferManager();
  // Buffers and declarations live until the process ends.
  ~BufferManager();
  BufferManager(const BufferManager&) = delete;
  BufferManager& operator=(const BufferManager&) = delete;

  void Init(HWND window);
  void DefineVertexFormats();

  // ---- Buffers ----------------------------------------------------------
  // A handle of -1 or out of range gets a new slot; a valid one is recreated
  // in place. Returns the slot. A count whose bytes pass 32 bits gets no
  // buffer, as a failed creation does.
  int CreateVertexBuffer(int& handle, VertexFormat format, int vertexCount);
  int CreateIndexBuffer(int& handle, int indexCount);
  // The whole buffer, or null for a bad handle or a buffer that could not be
  // created.
  void* LockVertexBuffer(int handle);
  void UnlockVertexBuffer(int handle);
  void FillVertexBuffer(int handle, const void* data, UINT size);
  void* LockIndexBuffer(int handle);
  void UnlockIndexBuffer(int handle);
  void FillIndexBuffer(int handle, const void* data, UINT size);
  void SetVertexBuffer(UINT stream, int handle);
  void SetIndices(int handle);
  void ReleaseVertexBuffer(int handle);
  void ReleaseIndexBuffer(int handle);

  // ---- 2D quads -----------------------------------------------------------
  // Triangle strip: bottom-left, top-left, bottom-right, top-right.
  void WriteScreenQuad(int handle, float x, float y, float width, float height, D3DCOLOR colour, float uL,
                       float vT, float uR, float vB, float z);
  void WriteScreenQuadColors(int handle, float x, float y, float width, float height, D3DCOLOR topLeft,
                             D3DCOLOR topRight, D3DCOLOR bottomLeft, D3DCOLOR bottomRight, float uL, float vT,
                             float uR, float vB, float z);
  void WriteRotatedScreenQuad(int handle, float angle, float centreX, float centreY, float width,
                              float height, D3DCOLOR colour, float uL, float vT, float uR, float vB, float z);
  // Six vertices a quad as a triangle list, from the start of the buffer.
  void BeginQuadBatch(int handle);
  void AddQuadToBatch(float x, float y, float width, float height, D3DCOLOR colour, float uL, float vT,
                      float uR, float vB, float z);
  void EndQuadBatch();

  // The rotated quad's corners in viewport fractions, in strip order: the
  // corners (+-width x 4/3, +-height) turned by the angle in degrees and
  // scaled by (0.375, 0.5), so the shape holds on a 4:3 screen.
  static void RotatedQuadCorners(float corners[4][2], float angle, float centreX, float centreY, float width,
                                 float height);

  // ---- State ---------------------------------------------------------------
  std::vector<VertexBufferSlot> vertexBuffers;
  std::vector<IndexBufferSlot> indexBuffers;
  std::vector<VertexFormat> formats;
  HWND window;
  int currentVertexBuffer;
  int currentIndexBuffer;
  ViewportRect batchViewport;
  UINT batchPosition;
  int batchHandle;
  ScreenVertex* batchVertices;
  VertexFormat particleVertexFormat;
  VertexFormat skinnedVertexFormat;
  VertexFormat screenVertexFormat;
  VertexFormat meshVertexFormat;

 private:
  bool IsVertexHandle(int handle) const;
  bool IsIndexHandle(int handle) const;
  int FindOrAddFormat(const VertexFormat& format);
  ScreenVertex* LockScreenQuad(int handle, ViewportRect& viewport);
};

extern BufferManager g_BufferManager;
