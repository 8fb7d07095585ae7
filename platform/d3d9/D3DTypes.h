// The plain value types and result codes shared by the Direct3D 9 shaped
// device and the D3DX helpers.
#pragma once

#include <cstdint>

typedef long HRESULT;
typedef uint32_t D3DCOLOR;

const HRESULT S_OK = 0;
const HRESULT S_FALSE = 1;
const HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
const HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057L);
const HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000EL);
const HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001L);

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

struct D3DVECTOR {
  float x, y, z;
};

struct D3DCOLORVALUE {
  float r, g, b, a;
};

// Row-major; points are row vectors (p * M), translation in row 4.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};

inline D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
inline D3DCOLOR D3DCOLOR_XRGB(unsigned r, unsigned g, unsigned b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }
