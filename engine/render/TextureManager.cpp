// Construction, set-up and loading: slots shared by name and folder, archive
// and loose-file images, .ifl lists and the retry after a failed load.
#include "engine/render/TextureManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/render/IflFrameParser.h"
#include "engine/render/RenderDevice.h"

// Fills texture slots from archive entries, loose files or memory and gives out handles that carry
// a slot's index. Load chooses the source by the packed flag; ChooseSlot then finds or appends a
// slot, and one that is not loaded yet is wiped and filled by LoadImage or by the .ifl readers.
// These set the slot's loaded flag, which decides whether the handle gets the index or -1. Init
// has to come before loading, because the formats and the size limit of the retry come from it.
// Slots are appended and not erased here, so an index stays good while a reference into the vector
// may not.
TextureManager g_TextureManager;

namespace {

// The compressed formats in the order they are tried.
const D3DFORMAT DxtFormats[] = {D3DFMT_DXT4, D3DFMT_DXT5, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3};

// Text is cut to 127 characters and always terminated, so names that differ only beyond that count
// as the same in a lookup.
void CopyName(char (&out)[TextureHandle::NameLength], const char* text) {
  snprintf(out, sizeof out, "%s", text);
}

bool IsNoName(const char* name) { return name[0] == '\0' || strcmp(name, "none") == 0; }

}  // namespace

TextureManager::TextureManager()
    : dxtAvailable(false),
      compression(true),
      backBufferFormat(D3DFMT_UNKNOWN),
      dxtFormat(D3DFMT_UNKNOWN),
      fallbackFormat(D3DFMT_R5G6B5),
      maxTextureWidth(0),
      slotCount(0),
      window(nullptr),
      emptyHandle(),
      packed(false),
      targetStackTop(-1),
      savedColourTargets(),
      savedDepthTargets(),
      desktopBitmap(nullptr) {}

// Released directly: at static destruction the device wrapper may be gone.
TextureManager::~TextureManager() {
  // Entries up to targetStackTop hold references taken by PushRenderTarget; DropSavedTarget has
  // already given back those above it.
  for (int i = 0; i <= targetStackTop; ++i) {
    if (savedColourTargets[i]) savedColourTargets[i]->Release();
    if (savedDepthTargets[i]) savedDepthTargets[i]->Release();
  }
  // The frames of an .ifl slot refer to other slots by index, so each texture is released once,
  // through the slot that holds it.
  for (TextureSlot& slot : slots) {
    if (slot.texture) slot.texture->Release();
    if (slot.depthSurface) slot.depthSurface->Release();
  }
  DeleteObject(desktopBitmap);
}

void TextureManager::Init(D3DFORMAT backBufferFormat, HWND window) {
  this->backBufferFormat = backBufferFormat;
  this->window = window;
  maxTextureWidth = g_RenderDevice.GetMaxTextureWidth();
  fallbackFormat =
      g_RenderDevice.CheckTextureFormat(backBufferFormat, D3DFMT_A1R5G5B5) ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
  // The first accepted format wins: a device with DXT5 and DXT1 but no DXT4 gets DXT5. If none is
  // accepted, dxtFormat and dxtAvailable keep their values.
  for (D3DFORMAT format : DxtFormats) {
    if (!g_RenderDevice.CheckTextureFormat(backBufferFormat, format)) continue;
    dxtFormat = format;
    dxtAvailable = true;
    break;
  }
  while (targetStackTop >= 0) DropSavedTarget();
}

D3DFORMAT TextureManager::FormatForName(const char* name) const {
  size_t length = strlen(name);
  // The length test also protects the read of the last character below.
  if (!dxtAvailable || !compression || length == 0) return D3DFMT_UNKNOWN;
  char last = name[length - 1];
  // Just the last letter counts, with or without an extension: "wall.bmp" gets dxtFormat, while
  // "wall.dds" and "walls" do not.
  bool keepsFormat = last == 'a' || last == 'A' || last == 's' || last == 'S';
  return keepsFormat ? D3DFMT_UNKNOWN : dxtFormat;
}

// ---- Slots ------------------------------------------------------------------

TextureHandle TextureManager::MakeHandle(const char* name, const char* folder, int index) const {
  TextureHandle handle;
  CopyName(handle.name, name);
  CopyName(handle.folder, folder);
  handle.index = index;
  return handle;
}

int TextureManager::FindSlot(const char* name, const char* folder) const {
  for (int i = 0; i < slotCount; ++i) {
    const TextureSlot& slot = slots[i];
    // Created slots are passed over, so a load by name cannot land in a render target. Slots that
    // are not loaded do match, which lets a later load refill them.
    if (!slot.created && strcmp(slot.name, name) == 0 && strcmp(slot.folder, folder) == 0) return i;
  }
  return -1;
}

int TextureManager::AppendSlot() {
  // Growing the vector can move every slot, so no TextureSlot reference may be kept across this
  // call. slotCount has to stay equal to the vector's size, as it is the bound for index checks.
  slots.emplace_back();
  return slotCount++;
}

// The slot a load fills: with lookup the one of that name and folder (shared
// when loaded), else a new one. Names are compared as a handle keeps them.
int TextureManager::ChooseSlot(const TextureHandle& request, bool lookup, bool* shared) {
  *shared = false;
  int index = lookup ? FindSlot(request.name, request.folder) : -1;
  if (index >= 0) {
    *shared = slots[index].loaded;
    // An unloaded match is returned with shared false: the caller fills it again under the same
    // index, and handles that already carry this index work again.
    return index;
  }
  return AppendSlot();
}

// Meant for slots that are new or not loaded: overwriting the texture pointer of a loaded one
// would lose its reference. The loaded flag and the type are left for the loading step to set.
void TextureManager::PrepareLoadSlot(int index, const TextureHandle& request, bool fromMemory) {
  TextureSlot& slot = slots[index];
  CopyName(slot.name, request.name);
  CopyName(slot.folder, request.folder);
  slot.fromMemory = fromMemory;
  slot.texture = nullptr;
  slot.frames.clear();
  slot.animationTime = 0.0f;
  slot.width = 0;
  slot.height = 0;
}

// ---- Loading ------------------------------------------------------------------

TextureHandle TextureManager::Load(const char* name, const char* folder, bool lookup) {
  if (!packed) return LoadFromFile(name, folder, lookup, FormatForName(name), 0);
  TextureHandle handle = MakeHandle(name, folder, -1);
  unsigned char* bytes = nullptr;
  UINT size = 0;
  // No name would name the folder itself.
  if (IsNoName(name) || !ExtractFromArchive(name, folder, &bytes, &size)) return handle;
  handle = LoadFromMemoryAuto(bytes, size, name, folder, true);
  // Freed only after the load, since the first try and the retry both read these bytes.
  free(bytes);
  return handle;
}

TextureHandle TextureManager::LoadFromMemoryAuto(const void* bytes, UINT size, const char* name,
                                                 const char* folder, bool lookup) {
  return LoadFromMemory(bytes, size, name, folder, lookup, FormatForName(name), 0);
}

TextureHandle TextureManager::LoadFromMemory(const void* bytes, UINT size, const char* name,
                                             const char* folder, bool lookup, D3DFORMAT format,
                                             UINT mipLevels) {
  TextureHandle handle = MakeHandle(name, folder, -1);
  bool shared = false;
  int index = ChooseSlot(handle, lookup, &shared);
  if (!shared) {
    PrepareLoadSlot(index, handle, true);
    // A list in memory is parsed with ParseLines, while a loose list file goes through ParsePairs.
    // The frames come from the same kind of source as the list.
    if (IflFrameParser::IsIflName(handle.name)) {
      ReadIflFrames(index, IflFrameParser::ParseLines(static_cast<const char*>(bytes), size), true);
    } else {
      LoadImage(
          index,
          [&](IDirect3DBaseTexture9** texture, TextureType* type, UINT square, D3DFORMAT chosen) {
            // A square of 0 asks for the image's own size. Capturing by reference is fine because
            // LoadImage runs the loader before it returns.
            return g_RenderDevice.LoadTextureFromMemory(texture, bytes, size, type, square, square, chosen,
                                                        mipLevels);
          },
          format);
    }
  }
  // The slot is looked up again by index, because loading the frames of a list can append slots
  // and move the vector.
  handle.index = slots[index].loaded ? index : -1;
  return handle;
}

TextureHandle TextureManager::LoadFromFile(const char* name, const char* folder, bool lookup,
                                           D3DFORMAT format, UINT mipLevels) {
  TextureHandle handle = MakeHandle(name, folder, -1);
  if (IsNoName(name)) return handle;
  // A direct call in packed mode reads the archive too, but keeps the given format and mip count
  // where Load derives them from the name.
  if (packed) {
    unsigned char* bytes = nullptr;
    UINT size = 0;
    if (!ExtractFromArchive(name, folder, &bytes, &size)) return handle;
    handle = LoadFromMemory(bytes, size, name, folder, true, format, mipLevels);
    free(bytes);
    return handle;
  }
  bool shared = false;
  int index = ChooseSlot(handle, lookup, &shared);
  if (!shared) {
    PrepareLoadSlot(index, handle, false);
    // The parts are simply joined, so the folder brings its own separator: "tex/" and "wall.bmp"
    // give "tex/wall.bmp".
    std::string path = std::string(handle.folder) + handle.name;
    if (IflFrameParser::IsIflName(handle.name)) {
      ReadIflFile(index, path);
    } else {
      LoadImage(
          index,
          [&](IDirect3DBaseTexture9** texture, TextureType* type, UINT square, D3DFORMAT chosen) {
            return g_RenderDevice.LoadTextureFromFile(texture, path.c_str(), type, square, square, chosen,
                                                      mipLevels);
          },
          format);
    }
  }
  handle.index = slots[index].loaded ? index : -1;
  return handle;
}

// On success the caller owns *bytes and must free it. On failure *size is left as it was.
bool TextureManager::ExtractFromArchive(const char* name, const char* folder, unsigned char** bytes,
                                        UINT* size) const {
  std::string entry = std::string(folder) + name;
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  unsigned int entrySize = 0;
  if (!MediaArchive::ExtractEntry(bytes, &entrySize, entry.c_str(), &block, "")) return false;
  *size = entrySize;
  return true;
}

// Loads with the request's format at the image's size, then once more small
// and in 16 bits. The slot keeps the image's real kind.
void TextureManager::LoadImage(int index, const ImageLoader& load, D3DFORMAT format) {
  IDirect3DBaseTexture9* texture = nullptr;
  TextureType type = Texture2D;
  // The retry is limited by the device: a limit of 2048 gives 256 x 256, a limit of 128 gives 128
  // x 128.
  HRESULT result = load(&texture, &type, 0, format);
  if (FAILED(result))
    result = load(&texture, &type, std::min<UINT>(maxTextureWidth, ImageRetrySize), fallbackFormat);
  TextureSlot& slot = slots[index];
  // A success code without a texture counts as a failure too. It is logged as E_FAIL, since
  // LogLoadFailure writes nothing for code 0.
  slot.loaded = SUCCEEDED(result) && texture;
  slot.texture = slot.loaded ? texture : nullptr;
  slot.type = slot.loaded ? type : Texture2D;
  if (!slot.loaded) LogLoadFailure(FAILED(result) ? result : E_FAIL, slot.name);
}

void TextureManager::LogLoadFailure(HRESULT code, const char* name) {
  if (code == 0) return;
  if (code == D3DERR_OUTOFVIDEOMEMORY) {
    g_Log.Write("Not enought video memory to load %s", name);
  } else {
    g_Log.Write("Texture %s not loaded", name);
  }
}
