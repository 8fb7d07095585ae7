// One loaded or created texture resource of the texture manager. Slots are
// never removed: a released slot keeps its name and folder, so a later load
// by that name refills it and its index stays valid.
#pragma once

#include <vector>

#include "engine/render/IflFrame.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureType.h"
#include "platform/d3d9/D3D9.h"

struct TextureSlot {
  IDirect3DBaseTexture9* texture = nullptr;   // 2D, cube or volume
  IDirect3DSurface9* depthSurface = nullptr;  // depth slots only
  char name[TextureHandle::NameLength] = "";
  char folder[TextureHandle::NameLength] = "";
  bool loaded = false;
  bool fromMemory = false;  // read from the archive
  // Made by CreateTexture: lives in the default pool and is made again after
  // a device reset.
  bool created = false;
  // Released by OnLostDevice, to be made again by OnResetDevice.
  bool lost = false;
  float animationTime = 0.0f;  // seconds into an .ifl animation
  std::vector<IflFrame> frames;
  // The creation size of created slots; 0 for loaded images.
  int width = 0;
  int height = 0;
  TextureType type = Texture2D;
  D3DFORMAT format = D3DFMT_UNKNOWN;  // of created slots
};
