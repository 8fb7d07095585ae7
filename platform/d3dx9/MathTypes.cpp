// The operators of the vector, quaternion and matrix types.
#include <cstring>

#include "platform/d3dx9/D3DX9Math.h"

namespace {

// Relies on T converting to a pointer to its floats, stored one after another. N has to match the
// number of floats in T, as nothing here checks it.
template <typename T, int N>
T& AddInPlace(T& a, const T& b, float sign) {
  float* p = a;
  const float* q = b;
  for (int i = 0; i < N; ++i) p[i] += sign * q[i];
  return a;
}

template <typename T, int N>
T& ScaleInPlace(T& a, float f) {
  float* p = a;
  for (int i = 0; i < N; ++i) p[i] *= f;
  return a;
}

// Exact comparison without a tolerance: 0 equals -0, and a NaN makes a value unequal even to
// itself.
template <typename T, int N>
bool Equal(const T& a, const T& b) {
  const float* p = a;
  const float* q = b;
  for (int i = 0; i < N; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

}  // namespace

// Division multiplies by the reciprocal, so it can differ from a true division in the last bit,
// and a zero divisor yields infinities or NaNs. Unary minus works on a copy and leaves the operand
// alone.
#define D3DX_VECTOR_OPERATOR_BODIES(T, N)                                    \
  T& T::operator+=(const T& v) { return AddInPlace<T, N>(*this, v, 1.0f); }  \
  T& T::operator-=(const T& v) { return AddInPlace<T, N>(*this, v, -1.0f); } \
  T& T::operator*=(float f) { return ScaleInPlace<T, N>(*this, f); }         \
  T& T::operator/=(float f) { return ScaleInPlace<T, N>(*this, 1.0f / f); }  \
  T T::operator-() const { return T(*this) *= -1.0f; }                       \
  bool T::operator==(const T& v) const { return Equal<T, N>(*this, v); }

D3DX_VECTOR_OPERATOR_BODIES(D3DXVECTOR2, 2)
D3DX_VECTOR_OPERATOR_BODIES(D3DXVECTOR3, 3)
D3DX_VECTOR_OPERATOR_BODIES(D3DXVECTOR4, 4)
D3DX_VECTOR_OPERATOR_BODIES(D3DXQUATERNION, 4)

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
  // this is both the target and the left factor, so the rotation already held is applied first and
  // q after it.
  D3DXQuaternionMultiply(this, this, &q);
  return *this;
}

// f must point to sixteen floats, row after row.
D3DXMATRIX::D3DXMATRIX(const float* f) { std::memcpy(m, f, sizeof(m)); }

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44)
    : D3DMATRIX{{{f11, f12, f13, f14, f21, f22, f23, f24, f31, f32, f33, f34, f41, f42, f43, f44}}} {}

// Passing this as out and left factor works because D3DXMatrixMultiply finishes its product in a
// local first.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) { return *D3DXMatrixMultiply(this, this, &b); }
D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b) { return AddInPlace<D3DXMATRIX, 16>(*this, b, 1.0f); }
D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b) {
  return AddInPlace<D3DXMATRIX, 16>(*this, b, -1.0f);
}
D3DXMATRIX& D3DXMATRIX::operator*=(float f) { return ScaleInPlace<D3DXMATRIX, 16>(*this, f); }
// Uses the reciprocal, like the vector types.
D3DXMATRIX& D3DXMATRIX::operator/=(float f) { return ScaleInPlace<D3DXMATRIX, 16>(*this, 1.0f / f); }
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const { return Equal<D3DXMATRIX, 16>(*this, b); }
