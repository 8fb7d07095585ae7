// D3DX-shaped texture helpers: image information; 2D, cube and volume
// textures created through the device, empty or from files (2D from BMP,
// JPG, PNG, TGA and DDS; cube and volume from DDS), on disk or in memory;
// 2D textures filled by a callback; textures, volumes and surfaces saved as
// DDS. Images are decoded to A8R8G8B8 and stored in the texture's format;
// DXT files are decoded in software, since the device offers no DXT format.
// A 2D texture made from a cube or volume file takes its first face or slice.
#pragma once

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"

// ---- Defaults, filters, results ---------------------------------------------
const UINT D3DX_DEFAULT = 0xFFFFFFFFu;
const UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
const UINT D3DX_FROM_FILE = 0xFFFFFFFDu;
const D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFDu);

const DWORD D3DX_FILTER_NONE = 1;
const DWORD D3DX_FILTER_POINT = 2;
const DWORD D3DX_FILTER_LINEAR = 3;
const DWORD D3DX_FILTER_TRIANGLE = 4;
const DWORD D3DX_FILTER_BOX = 5;
const DWORD D3DX_FILTER_DITHER = 0x80000;

// Data that is no image of a known file format, or a damaged one.
const HRESULT D3DXERR_INVALIDDATA = MAKE_D3DHRESULT(2905);

// ---- Image information --------------------------------------------------------
enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO {
  UINT Width, Height, Depth, MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// Reads the header only; images wider or taller than 4096 are refused.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);
// The name is resolved as ResolvePath does (back slashes, letter case).
HRESULT D3DXGetImageInfoFromFileA(const char* file, D3DXIMAGE_INFO* info);
inline HRESULT D3DXGetImageInfoFromFile(const char* file, D3DXIMAGE_INFO* info) {
  return D3DXGetImageInfoFromFileA(file, info);
}

// ---- Textures -----------------------------------------------------------------
// Width or height 0 or D3DX_DEFAULT: 256. Levels 0: the full chain. Format
// D3DFMT_UNKNOWN, or one the device lacks (DXT): A8R8G8B8.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

// Width or height 0 or D3DX_DEFAULT: the image's, rounded up to a power of
// two; D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE: the image's own. The image is
// scaled to the size (point sampled with D3DX_FILTER_POINT or _NONE, else
// bilinear). Levels 0 or D3DX_DEFAULT: the full chain; D3DX_FROM_FILE: the
// file's count. Levels the file holds at the right size are used, the rest
// are box filtered (point sampled with mip filter D3DX_FILTER_POINT or _NONE). Format
// D3DFMT_UNKNOWN or D3DFMT_FROM_FILE: the file's; one the device lacks:
// A8R8G8B8. A non-zero colour key (A8R8G8B8) turns matching texels into
// transparent black. `info` (optional) receives the file's information; the
// palette is unused. Render-target or depth usage: D3DERR_INVALIDCALL.
// A file that cannot be read: D3DERR_NOTAVAILABLE; bad data: D3DXERR_INVALIDDATA.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture);
inline HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* file, UINT width,
                                           UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                           D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                           D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                           IDirect3DTexture9** texture) {
  return D3DXCreateTextureFromFileExA(device, file, width, height, mipLevels, usage, format, pool, filter,
                                      mipFilter, colorKey, info, palette, texture);
}

// As D3DXCreateTexture, for a cube of `size` texels a side (0 or D3DX_DEFAULT: 256).
HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, UINT size, UINT mipLevels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture);
// As D3DXCreateTexture, for a volume (a depth of 0 or D3DX_DEFAULT: 1).
HRESULT D3DXCreateVolumeTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT mipLevels,
                                DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture9** texture);

// Cube and volume textures from DDS files; sizes, levels, formats, filters,
// the colour key and the results as for D3DXCreateTextureFromFileInMemoryEx.
// A cube file gives its six faces; a 2D file fills every face with its image.
// A volume file gives its slices; a 2D file is a volume one slice deep.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize,
                                                UINT size, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture);
HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT size,
                                         UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                         DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                         D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                         IDirect3DCubeTexture9** texture);
inline HRESULT D3DXCreateCubeTextureFromFileEx(IDirect3DDevice9* device, const char* file, UINT size,
                                               UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                               DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                               D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                               IDirect3DCubeTexture9** texture) {
  return D3DXCreateCubeTextureFromFileExA(device, file, size, mipLevels, usage, format, pool, filter,
                                          mipFilter, colorKey, info, palette, texture);
}
HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize,
                                                  UINT width, UINT height, UINT depth, UINT mipLevels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                  DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                  PALETTEENTRY* palette, IDirect3DVolumeTexture9** texture);
HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width,
                                           UINT height, UINT depth, UINT mipLevels, DWORD usage,
                                           D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                           D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                           IDirect3DVolumeTexture9** texture);
inline HRESULT D3DXCreateVolumeTextureFromFileEx(IDirect3DDevice9* device, const char* file, UINT width,
                                                 UINT height, UINT depth, UINT mipLevels, DWORD usage,
                                                 D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                 DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                 PALETTEENTRY* palette, IDirect3DVolumeTexture9** texture) {
  return D3DXCreateVolumeTextureFromFileExA(device, file, width, height, depth, mipLevels, usage, format,
                                            pool, filter, mipFilter, colorKey, info, palette, texture);
}

// The Ex forms with every default: full chain, file format, managed pool.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* file, IDirect3DTexture9** texture);
inline HRESULT D3DXCreateTextureFromFile(IDirect3DDevice9* device, const char* file,
                                         IDirect3DTexture9** texture) {
  return D3DXCreateTextureFromFileA(device, file, texture);
}

// Sets every texel of every level to what `function` returns for the
// texel's centre (0..1 texture coordinates) and the level's texel size;
// x, y, z, w are red, green, blue and alpha, clamped to 0..1.
typedef void (*LPD3DXFILL2D)(D3DXVECTOR4* out, const D3DXVECTOR2* texCoord, const D3DXVECTOR2* texelSize,
                             void* data);
HRESULT D3DXFillTexture(IDirect3DTexture9* texture, LPD3DXFILL2D function, void* data);

// ---- Saving ---------------------------------------------------------------------
// DDS only, in the texture's own format: the uncompressed formats the reader
// takes (A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, X1R5G5B5, L8, L16); 2D, cube
// (all six faces) and volume textures with all their levels, render targets
// included. Other file formats, other texture formats and a source
// rectangle or box: D3DERR_INVALIDCALL.
HRESULT D3DXSaveTextureToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                               IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette);
inline HRESULT D3DXSaveTextureToFile(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                                     IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette) {
  return D3DXSaveTextureToFileA(file, fileFormat, texture, palette);
}
HRESULT D3DXSaveSurfaceToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect);
inline HRESULT D3DXSaveSurfaceToFile(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                                     IDirect3DSurface9* surface, const PALETTEENTRY* palette,
                                     const RECT* rect) {
  return D3DXSaveSurfaceToFileA(file, fileFormat, surface, palette, rect);
}
// One volume (a level of a volume texture) as a volume DDS file.
HRESULT D3DXSaveVolumeToFileA(const char* file, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DVolume9* volume,
                              const PALETTEENTRY* palette, const D3DBOX* box);
inline HRESULT D3DXSaveVolumeToFile(const char* file, D3DXIMAGE_FILEFORMAT fileFormat,
                                    IDirect3DVolume9* volume, const PALETTEENTRY* palette,
                                    const D3DBOX* box) {
  return D3DXSaveVolumeToFileA(file, fileFormat, volume, palette, box);
}
