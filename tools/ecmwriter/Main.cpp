// ecmwriter: writes the recorded camera path ("ecm" file) of the demo
// content: one slow orbit around the scene centre, looking at it.
// Usage: ecmwriter <output file>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/system/System.h"

namespace {

const int KeyCount = 25;
const int32_t LoopLength = 24000;  // milliseconds
const float Radius = 12.0f;
const float Height = 4.0f;
const float FieldOfView = 0.9f;  // radians
const D3DXVECTOR3 Centre(0, 1, 0);

void PutInt32(std::string& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

void PutFloat(std::string& out, float value) {
  uint32_t bits;
  static_assert(sizeof bits == sizeof value, "float is 32 bits");
  std::memcpy(&bits, &value, sizeof bits);
  PutInt32(out, static_cast<int32_t>(bits));
}

// The player takes the camera's forward axis as (0, -1, 0) turned by the
// key's quaternion: the rotation that takes that axis onto the direction.
D3DXQUATERNION LookAlong(const D3DXVECTOR3& direction) {
  const D3DXVECTOR3 down(0, -1, 0);
  D3DXVECTOR3 axis;
  D3DXVec3Cross(&axis, &down, &direction);
  D3DXVec3Normalize(&axis, &axis);
  const float angle = std::acos(D3DXVec3Dot(&down, &direction));
  D3DXQUATERNION best(0, 0, 0, 1);
  float bestDot = -2;
  for (float sign : {1.0f, -1.0f}) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, sign * angle);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &q);
    D3DXVECTOR3 forward;
    D3DXVec3TransformNormal(&forward, &down, &turn);
    float dot = D3DXVec3Dot(&forward, &direction);
    if (dot > bestDot) {
      bestDot = dot;
      best = q;
    }
  }
  return best;
}

void PutKey(std::string& out, int index) {
  const float angle = 2.0f * D3DX_PI * index / (KeyCount - 1);
  const D3DXVECTOR3 eye(Centre.x + Radius * std::cos(angle), Height, Centre.z + Radius * std::sin(angle));
  D3DXVECTOR3 direction = Centre - eye;
  D3DXVec3Normalize(&direction, &direction);
  const D3DXQUATERNION q = LookAlong(direction);
  PutInt32(out, LoopLength * index / (KeyCount - 1));
  PutFloat(out, FieldOfView);
  for (float value : {eye.x, eye.y, eye.z, q.x, q.y, q.z, q.w}) PutFloat(out, value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ecmwriter <output file>\n");
    return 2;
  }
  std::string bytes("ecm\0", 4);
  bytes += static_cast<char>(0x00);
  bytes += static_cast<char>(0x03);
  PutInt32(bytes, LoopLength);
  PutInt32(bytes, 0);
  PutInt32(bytes, KeyCount);
  for (int i = 0; i < KeyCount; ++i) PutKey(bytes, i);
  if (!ReplaceFileAtomically(argv[1], bytes, 0644)) {
    std::fprintf(stderr, "ecmwriter: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
