// Recorded camera paths ("ecm" files): the header and key-count checks, then
// the key blend at times before, inside and after the keys.
#include <cstddef>
#include <cstdint>

#include "nodes/logic/AnimatedCamera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnimatedCamera camera;
  if (!camera.LoadCameraPath("", "", data, size)) return 0;
  D3DXVECTOR3 position;
  D3DXQUATERNION orientation;
  float fov;
  const float last = static_cast<float>(camera.keys.back().time);
  for (float time : {-1.0f, 0.0f, last / 2, last, last + 1})
    camera.SampleAt(time, position, orientation, fov);
  return 0;
}
