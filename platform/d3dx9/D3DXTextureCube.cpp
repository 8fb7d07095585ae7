// The D3DX cube and volume texture functions.
#include "platform/d3dx9/D3DX9Tex.h"

HRESULT D3DXCreateCubeTexture(IDirect3DDevice9*, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                              IDirect3DCubeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateVolumeTexture(IDirect3DDevice9*, UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                IDirect3DVolumeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9*, const void*, UINT, UINT, UINT, DWORD,
                                                D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                                PALETTEENTRY*, IDirect3DCubeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9*, const char*, UINT, UINT, DWORD, D3DFORMAT,
                                         D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*, PALETTEENTRY*,
                                         IDirect3DCubeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9*, const void*, UINT, UINT, UINT, UINT,
                                                  UINT, DWORD, D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR,
                                                  D3DXIMAGE_INFO*, PALETTEENTRY*, IDirect3DVolumeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9*, const char*, UINT, UINT, UINT, UINT, DWORD,
                                           D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                           PALETTEENTRY*, IDirect3DVolumeTexture9**) {
  return D3DERR_NOTAVAILABLE;
}
