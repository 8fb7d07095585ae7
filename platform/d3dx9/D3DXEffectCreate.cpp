// Effect creation from memory and from files.
#include "platform/d3dx9/D3DX9Effect.h"

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT size, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors) {
  if (effect) *effect = nullptr;
  if (errors) *errors = nullptr;
  return E_NOTIMPL;
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                  ID3DXEffect** effect, ID3DXBuffer** errors) {
  return D3DXCreateEffect(device, nullptr, 0, defines, include, flags, pool, effect, errors);
}
