// The one global texture cache. Callers ask for a texture by name and folder
// and keep the TextureHandle they get; the manager owns every texture and
// surface, shares a loaded texture among all who ask with lookup for the
// same name and folder (compared exactly, letter case included), plays .ifl
// animated textures, creates render targets and depth surfaces, keeps a
// small stack of saved render targets, and makes the texture "Screen" from
// the desktop picture.
//
// Packed mode reads every image from the archive; otherwise images are loose
// files (folder + name, resolved without regard to letter case).
//
// The desktop picture is taken by CaptureDesktop, which the program calls at
// start-up before it creates any window of its own; the constructor runs at
// static initialisation, when the order against other files' globals is not
// defined and a display may not exist, so it captures nothing. Without a
// capture (or without a display) "Screen" loads as index -1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/TextureHandle.h"
#include "engine/render/TextureSlot.h"
#include "engine/render/TextureType.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/gdi/Gdi.h"

class TextureManager {
 public:
  static constexpr int MaxSavedTargets = 5;
  static constexpr int StageCount = 8;
  // Square size of the retry after a failed image load or target creation.
  static constexpr DWORD ImageRetrySize = 256;
  static constexpr DWORD TargetRetrySize = 128;

  TextureManager();
  // Textures, surfaces and the desktop picture live until the process ends.
  ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // ---- Set-up -----------------------------------------------------------
  // Takes the desktop picture (once; later calls keep the first). A log line
  // and no picture when there is no display.
  void CaptureDesktop();
  // At device start-up: the device's texture limit and the formats it offers.
  void Init(D3DFORMAT backBufferFormat, HWND window);
  void SetPacked(bool isPacked) { packed = isPacked; }

  // ---- Loading ----------------------------------------------------------
  // The main entry: archive or loose file by the packed flag. A missing or
  // unreadable image gives index -1 (a failed load also writes a log line);
  // its slot stays, so a later load by that name fills it.
  TextureHandle Load(const char* name, const char* folder, bool lookup);
  // The format chosen by the name, the full mip chain.
  TextureHandle LoadFromMemoryAuto(const void* bytes, UINT size, const char* name, const char* folder,
                                   bool lookup);
  TextureHandle LoadFromMemory(const void* bytes, UINT size, const char* name, const char* folder,
                               bool lookup, D3DFORMAT format, UINT mipLevels);
  TextureHandle LoadFromFile(const char* name, const char* folder, bool lookup, D3DFORMAT format,
                             UINT mipLevels);
  // The DXT format when compression is on and the name's last letter is not
  // a/A/s/S (".tga", ".dds" keep their own format), else D3DFMT_UNKNOWN.
  D3DFORMAT FormatForName(const char* name) const;
  // A new slot each call, named "Screen"; the empty handle without a picture.
  TextureHandle LoadScreenCapture();
  TextureHandle LoadFromBitmap(HBITMAP bitmap);

  // ---- Created resources ------------------------------------------------
  // Types 0, 1, 3, 7 and the depth surface 5; empty name and folder. With
  // reuse, the first slot of the type and size (depth: at least the size)
  // is shared.
  TextureHandle CreateTexture(int width, int height, TextureType type, D3DFORMAT format, bool reuse);

  // ---- Drawing ----------------------------------------------------------
  // Index -1 unbinds the stage; a bad index or stage does nothing (0); an
  // .ifl slot binds its current frame.
  HRESULT SetTexture(DWORD stage, const TextureHandle& handle);
  // Advances every .ifl animation, wrapping within its total duration.
  void Tick(float seconds);
  bool IsLoaded(const TextureHandle& handle) const;

  // ---- Render targets and surfaces --------------------------------------
  // With an added reference for colour surfaces (release it); a depth
  // slot's surface without one. Null for a bad or unloaded slot or a volume.
  IDirect3DSurface9* GetSurface(int index, UINT faceOrLevel);
  void SetRenderTarget(const TextureHandle& colour, const TextureHandle& depth, UINT faceOrLevel);
  // 0, or -1 (and a log line) when the 5 places are taken.
  int PushRenderTarget();
  // 0, or -1 with an empty stack.
  int PopRenderTarget();
  // Whole source onto whole destination, linear filtering; 2D and render
  // target slots only.
  HRESULT StretchRect(int source, int destination);
  HRESULT CopyBackBuffer(int destination);
  // The whole level with D3DLOCK_DISCARD; 2D and render-target slots only.
  HRESULT LockRect(int index, D3DLOCKED_RECT* locked, UINT level);
  HRESULT UnlockRect(int index, UINT level);
  // As DDS.
  HRESULT SaveToFile(int index, const char* fileName);
  HRESULT Fill(int index, LPD3DXFILL2D function, void* data);

  // ---- Releasing ----------------------------------------------------------
  // The slot keeps name and folder, so a load by name refills it. Null for a
  // bad index.
  TextureSlot* Release(int index);
  // Release, and the surface of a depth slot too.
  void ReleaseSlot(int index);
  void ReleaseAll();
  // Default-pool resources (created slots) go on loss and come back on reset.
  void OnLostDevice();
  void OnResetDevice();

  // One log line: the out-of-memory text or "Texture <name> not loaded";
  // code 0 writes nothing.
  void LogLoadFailure(HRESULT code, const char* name);

  // ---- State ------------------------------------------------------------
  bool dxtAvailable;
  bool compression;
  D3DFORMAT backBufferFormat;
  D3DFORMAT dxtFormat;
  D3DFORMAT fallbackFormat;  // 16 bits, for the retry
  DWORD maxTextureWidth;
  int slotCount;
  HWND window;
  TextureHandle emptyHandle;
  bool packed;
  std::vector<TextureSlot> slots;
  int targetStackTop;  // -1 = empty
  IDirect3DSurface9* savedColourTargets[MaxSavedTargets];
  IDirect3DSurface9* savedDepthTargets[MaxSavedTargets];
  // The desktop as it was before our windows covered it; null when not taken.
  HBITMAP desktopBitmap;

 private:
  // Loads one image at a square size (0: the image's own) in a format.
  using ImageLoader = std::function<HRESULT(IDirect3DBaseTexture9** texture, TextureType* type,
                                            UINT squareSize, D3DFORMAT format)>;

  bool IsSlot(int index) const { return index >= 0 && index < slotCount; }
  TextureHandle MakeHandle(const char* name, const char* folder, int index) const;
  int FindSlot(const char* name, const char* folder) const;
  int ChooseSlot(const TextureHandle& request, bool lookup, bool* shared);
  int AppendSlot();
  void PrepareLoadSlot(int index, const TextureHandle& request, bool fromMemory);
  bool ExtractFromArchive(const char* name, const char* folder, unsigned char** bytes, UINT* size) const;
  void LoadImage(int index, const ImageLoader& load, D3DFORMAT format);
  void ReadIflFrames(int index, const std::vector<IflFrame>& listed, bool fromMemory);
  void ReadIflFile(int index, const std::string& path);
  IDirect3DBaseTexture9* CurrentFrameTexture(const TextureSlot& slot) const;
  int FindReusableTarget(int width, int height, TextureType type) const;
  HRESULT CreateSlotResource(TextureSlot& slot, int width, int height);
  bool IsFlatTexture(int index) const;
  void DropSavedTarget();
};

extern TextureManager g_TextureManager;
