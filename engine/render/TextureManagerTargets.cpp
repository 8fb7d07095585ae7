// Created textures, render targets and depth surfaces: creation with reuse,
// surfaces, the saved-target stack, copies, locks, saving, filling,
// releasing and the device's loss and reset.
#include <algorithm>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

namespace {

// Creates textures, render targets and depth surfaces in slots, lends out their surfaces and
// carries them through a device loss. A slot's loaded flag guards its use: creation sets it,
// releasing clears it. OnLostDevice releases the created slots and marks them lost, and
// OnResetDevice rebuilds just those from the size, type and format kept in the slot, so the two
// belong before and after the reset. Saved render targets form a stack with references of its own,
// where each successful push is matched by a pop.
bool IsCreatableType(TextureType type) {
  return type == Texture2D || type == TextureCube || type == TextureRenderTarget ||
         type == TextureCubeRenderTarget || type == TextureDepthStencil;
}

}  // namespace

// ---- Creation -------------------------------------------------------------------

int TextureManager::FindReusableTarget(int width, int height, TextureType type) const {
  for (int i = 0; i < slotCount; ++i) {
    const TextureSlot& slot = slots[i];
    if (!slot.created || slot.type != type) continue;
    // Direct3D 9 allows a depth surface larger than its colour target, so one of 1024 x 1024
    // serves a request for 800 x 600. Other types have to match exactly.
    bool fits = type == TextureDepthStencil ? slot.width >= width && slot.height >= height
                                            : slot.width == width && slot.height == height;
    if (fits) return i;
  }
  return -1;
}

TextureHandle TextureManager::CreateTexture(int width, int height, TextureType type, D3DFORMAT format,
                                            bool reuse) {
  TextureHandle handle = MakeHandle("", "", -1);
  if (width <= 0 || height <= 0 || !IsCreatableType(type)) {
    g_Log.Write("Texture of %i x %i and type %i not created", width, height, static_cast<int>(type));
    return handle;
  }
  int index = reuse ? FindReusableTarget(width, height, type) : -1;
  // A match that is no longer loaded falls through and is rebuilt in its own slot, so handles that
  // already carry that index work again.
  if (index >= 0 && slots[index].loaded) {
    handle.index = index;
    return handle;
  }
  if (index < 0) index = AppendSlot();
  // Taken after AppendSlot, because growing the vector would leave an earlier reference dangling.
  TextureSlot& slot = slots[index];
  slot = TextureSlot();
  slot.width = width;
  slot.height = height;
  slot.format = format;
  slot.type = type;
  slot.created = true;
  HRESULT result = CreateSlotResource(slot, width, height);
  if (FAILED(result)) {
    // The retry is square whatever shape was asked for: 1024 x 512 becomes 128 x 128 when the
    // device's limit is at least 128.
    int retry = static_cast<int>(std::min<DWORD>(maxTextureWidth, TargetRetrySize));
    result = CreateSlotResource(slot, retry, retry);
  }
  slot.loaded = SUCCEEDED(result);
  if (!slot.loaded) LogLoadFailure(result, slot.name);
  handle.index = slot.loaded ? index : -1;
  return handle;
}

HRESULT TextureManager::CreateSlotResource(TextureSlot& slot, int width, int height) {
  // Also stops a retry size of 0, which results while maxTextureWidth is still 0 before Init.
  if (width <= 0 || height <= 0) return E_FAIL;
  if (slot.type == TextureDepthStencil) return g_RenderDevice.CreateDepthSurface(&slot, width, height);
  return g_RenderDevice.CreateTextureResource(&slot, width, height, slot.type, slot.format);
}

// ---- Surfaces and render targets --------------------------------------------------

IDirect3DSurface9* TextureManager::GetSurface(int index, UINT faceOrLevel) {
  if (!IsSlot(index) || !slots[index].loaded) return nullptr;
  const TextureSlot& slot = slots[index];
  if (slot.type == TextureDepthStencil) return slot.depthSurface;
  IDirect3DSurface9* surface = nullptr;
  g_RenderDevice.GetTextureSurface(slot, faceOrLevel, &surface);
  return surface;
}

void TextureManager::SetRenderTarget(const TextureHandle& colour, const TextureHandle& depth,
                                     UINT faceOrLevel) {
  // A depth handle counts only when its slot is a depth surface; any other, such as one with index
  // -1, passes null.
  bool depthSlot = IsSlot(depth.index) && slots[depth.index].type == TextureDepthStencil;
  IDirect3DSurface9* depthSurface = depthSlot ? GetSurface(depth.index, 0) : nullptr;
  IDirect3DSurface9* colourSurface = GetSurface(colour.index, faceOrLevel);
  g_RenderDevice.SetRenderTarget(colourSurface, depthSurface);
  // A texture's surface comes with a reference of its own; a depth slot's does not.
  if (colourSurface && slots[colour.index].type != TextureDepthStencil) colourSurface->Release();
}

int TextureManager::PushRenderTarget() {
  // With five saved the top is 4, and 4 + 1 reaches the limit. Nothing is stored then, so a caller
  // that got -1 must not pop, or it would take an earlier entry.
  if (targetStackTop + 1 >= MaxSavedTargets) {
    g_Log.Write("Render target not saved: %i are saved already", MaxSavedTargets);
    return -1;
  }
  ++targetStackTop;
  // Each surface stored here holds a reference until DropSavedTarget or the destructor gives it
  // back.
  g_RenderDevice.GetRenderTarget(&savedColourTargets[targetStackTop]);
  g_RenderDevice.GetDepthStencilSurface(&savedDepthTargets[targetStackTop]);
  return 0;
}

int TextureManager::PopRenderTarget() {
  if (targetStackTop < 0) return -1;
  // Bound before the entry is dropped, because the saved reference may be the last one keeping the
  // surface alive.
  g_RenderDevice.SetRenderTarget(savedColourTargets[targetStackTop], savedDepthTargets[targetStackTop]);
  DropSavedTarget();
  return 0;
}

// Drops the top entry and its references.
void TextureManager::DropSavedTarget() {
  // The stack must not be empty, as a top of -1 would index before the arrays. PopRenderTarget and
  // Init both test for that first.
  if (savedColourTargets[targetStackTop]) g_RenderDevice.ReleaseSurface(&savedColourTargets[targetStackTop]);
  if (savedDepthTargets[targetStackTop]) g_RenderDevice.ReleaseSurface(&savedDepthTargets[targetStackTop]);
  --targetStackTop;
}

// ---- Copies, locks, saving, filling ---------------------------------------------

bool TextureManager::IsFlatTexture(int index) const {
  if (!IsSlot(index) || !slots[index].loaded) return false;
  TextureType type = slots[index].type;
  // Cube, depth and .ifl slots are turned away, since the callers pass the slot's texture on as a
  // single 2D image.
  return type == Texture2D || type == TextureRenderTarget;
}

HRESULT TextureManager::StretchRect(int source, int destination) {
  if (!IsFlatTexture(source) || !IsFlatTexture(destination)) return D3DERR_INVALIDCALL;
  return g_RenderDevice.StretchTexture(slots[source].texture, slots[destination].texture);
}

HRESULT TextureManager::CopyBackBuffer(int destination) {
  if (!IsFlatTexture(destination)) return D3DERR_INVALIDCALL;
  return g_RenderDevice.CopyBackBufferToTexture(slots[destination].texture);
}

HRESULT TextureManager::LockRect(int index, D3DLOCKED_RECT* locked, UINT level) {
  if (!IsFlatTexture(index)) return D3DERR_INVALIDCALL;
  return g_RenderDevice.LockTextureRect(slots[index].texture, locked, level);
}

HRESULT TextureManager::UnlockRect(int index, UINT level) {
  // The slot is tested again, so one released between lock and unlock gives D3DERR_INVALIDCALL
  // here.
  if (!IsFlatTexture(index)) return D3DERR_INVALIDCALL;
  return g_RenderDevice.UnlockTextureRect(slots[index].texture, level);
}

HRESULT TextureManager::SaveToFile(int index, const char* fileName) {
  if (!IsSlot(index) || !slots[index].loaded) return D3DERR_INVALIDCALL;
  return g_RenderDevice.SaveTextureToFile(slots[index], fileName);
}

HRESULT TextureManager::Fill(int index, LPD3DXFILL2D function, void* data) {
  if (!IsSlot(index) || !slots[index].loaded) return D3DERR_INVALIDCALL;
  return g_RenderDevice.FillTexture(slots[index].texture, function, data);
}

// ---- Releasing ----------------------------------------------------------------------

TextureSlot* TextureManager::Release(int index) {
  if (!IsSlot(index)) return nullptr;
  TextureSlot& slot = slots[index];
  // A depth slot keeps its resource in depthSurface, not in texture, so it passes through still
  // loaded. ReleaseSlot relies on this.
  if (slot.loaded && slot.texture) {
    g_RenderDevice.ReleaseTextureResource(&slot, slot.type);
    slot.loaded = false;
  }
  return &slot;
}

void TextureManager::ReleaseSlot(int index) {
  TextureSlot* slot = Release(index);
  // An ordinary texture leaves here because Release has already cleared its loaded flag. What goes
  // on is a slot that is still loaded and has a depth surface.
  if (!slot || !slot->loaded || !slot->depthSurface) return;
  g_RenderDevice.ReleaseSurface(&slot->depthSurface);
  slot->loaded = false;
}

void TextureManager::ReleaseAll() {
  for (int i = 0; i < slotCount; ++i) ReleaseSlot(i);
}

void TextureManager::OnLostDevice() {
  for (int i = 0; i < slotCount; ++i) {
    TextureSlot& slot = slots[i];
    // Direct3D refuses a reset while default-pool resources exist. Slots that were released
    // earlier are skipped, so the reset does not bring them back.
    if (!slot.created || !slot.loaded) continue;
    ReleaseSlot(i);
    slot.lost = true;
  }
}

void TextureManager::OnResetDevice() {
  for (TextureSlot& slot : slots) {
    if (!slot.lost) continue;
    // Cleared before the attempt, so a slot that fails now is not tried again at the next reset.
    slot.lost = false;
    // The index stays the same and handles remain usable, but the resource is new: whatever was
    // drawn into it has to be drawn again.
    slot.loaded = SUCCEEDED(CreateSlotResource(slot, slot.width, slot.height));
    if (!slot.loaded) LogLoadFailure(E_FAIL, slot.name);
  }
}
