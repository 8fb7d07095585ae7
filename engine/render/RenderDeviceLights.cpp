// RenderDevice frame lights: the light nodes push them early in the frame,
// the models read them later in the same frame, presenting empties them.
#include "engine/render/RenderDevice.h"

namespace {

// Collects the lights of one frame in the device and hands them back by index. A setter clears
// lightsUnset, and while that flag is still true the getters answer with a built-in ambient
// colour, one built-in directional light and no point lights. Readers should take the count first
// and then ask for indices below it, since the getters check an index against the array size and
// not the count.
const float DefaultAmbient = 0.2f;
const float DefaultDirectionalColour = 0.8f;
const float DefaultDirection = 0.5f;

}  // namespace

void RenderDevice::SetAmbientLight(LightRecord light) {
  lightsUnset = false;
  ambientLight.r = light.r;
  ambientLight.g = light.g;
  ambientLight.b = light.b;
  ambientLight.a = light.a;
}

void RenderDevice::AddDirectionalLight(LightRecord light) {
  lightsUnset = false;
  // The flag is cleared before this test, so a light dropped because the array is full still
  // counts as lights having been set.
  if (directionalLightCount >= MaxFrameLights) return;
  LightRecord& stored = directionalLights[directionalLightCount++];
  stored.r = light.r;
  stored.g = light.g;
  stored.b = light.b;
  stored.a = light.a;
  stored.directionX = light.directionX;
  stored.directionY = light.directionY;
  stored.directionZ = light.directionZ;
  stored.reserved = light.reserved;
}

void RenderDevice::AddPointLight(LightRecord light) {
  lightsUnset = false;
  if (pointLightCount >= MaxFrameLights) return;
  LightRecord& stored = pointLights[pointLightCount++];
  stored.r = light.r;
  stored.g = light.g;
  stored.b = light.b;
  stored.a = light.a;
  stored.positionX = light.positionX;
  stored.positionY = light.positionY;
  stored.positionZ = light.positionZ;
  stored.range = light.range;
  stored.reserved = light.reserved;
}

void RenderDevice::GetAmbientLight(LightRecord& out) const {
  if (!lightsUnset) {
    out = ambientLight;
    return;
  }
  out.r = out.g = out.b = DefaultAmbient;
  out.a = 1.0f;
}

int RenderDevice::GetDirectionalLightCount() const {
  // A frame with only an ambient light still reports one directional light, but a single point
  // light is enough to bring this to 0.
  if (lightsUnset || (directionalLightCount == 0 && pointLightCount == 0)) return 1;
  return directionalLightCount;
}

void RenderDevice::GetDirectionalLight(LightRecord& out, int index) const {
  // This condition must stay the same as the one in GetDirectionalLightCount, or the reported
  // count and the light returned would disagree.
  if (lightsUnset || (directionalLightCount == 0 && pointLightCount == 0)) {
    out.r = out.g = out.b = DefaultDirectionalColour;
    out.a = 1.0f;
    out.directionX = out.directionY = out.directionZ = DefaultDirection;
    return;
  }
  if (index >= 0 && index < MaxFrameLights) out = directionalLights[index];
}

int RenderDevice::GetPointLightCount() const { return lightsUnset ? 0 : pointLightCount; }

void RenderDevice::GetPointLight(LightRecord& out, int index) const {
  if (index >= 0 && index < MaxFrameLights) out = pointLights[index];
}
