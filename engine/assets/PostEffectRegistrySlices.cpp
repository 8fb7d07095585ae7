// The depth slices of the chain "DOF": the chain's blurred image blended
// onto the screen by full-screen quads at the depths between the focal
// planes, far slices with technique "Screen" and near ones with "Screen2";
// the effect's depth test decides which pixels each slice reaches.
#include <algorithm>

#include "engine/assets/EffectManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/RenderDevice.h"

namespace {

const int FarSliceCount = 7;
const int NearSliceCount = 5;
// The view distance where the near blend starts.
const float NearBlendDistance = 15.0f;

}  // namespace

float PostEffectRegistry::ProjectedDepth(const D3DXMATRIX& projection, float distance) {
  float w = distance * projection._34 + projection._44;
  if (w == 0.0f) return 0.0f;
  return std::clamp((distance * projection._33 + projection._43) / w, 0.0f, 1.0f);
}

void PostEffectRegistry::FarSlice(const D3DXMATRIX& projection, float front, float far, int s, float* alpha,
                                  float* z) {
  float start = ProjectedDepth(projection, front + (far - front) * 0.75f);
  float range = ProjectedDepth(projection, far) - start;
  float f = 1.0f - s / float(FarSliceCount - 1);
  *alpha = f * f;
  *z = range * *alpha + start;
}

void PostEffectRegistry::NearSlice(const D3DXMATRIX& projection, float front, int s, float* alpha, float* z) {
  float start = ProjectedDepth(projection, front);
  float range = ProjectedDepth(projection, NearBlendDistance) - start;
  float g = 1.0f - s * 0.25f;
  g *= g;
  *alpha = 1.0f - g;
  *z = s == NearSliceCount - 1 ? 0.0f : range * g + start;
}

// The image is the ping-pong's next target: for "Bloom", "Bloom", "Screen"
// the second blur.
void PostEffectRegistry::DrawDepthSlices(const EffectHandle& effect, const PassWalk& walk) {
  D3DXMATRIX projection;
  g_RenderDevice.GetProjectionMatrix(projection);
  float alpha = 0.0f, z = 0.0f;
  for (int s = 0; s < FarSliceCount; ++s) {
    FarSlice(projection, g_FrontFocal, g_FarFocal, s, &alpha, &z);
    g_EffectManager.SetFloat(effect, "alpha", alpha);
    WriteQuad(walk.small, z);
    DrawTechnique(effect, "Screen", walk.next);
  }
  for (int s = 0; s < NearSliceCount; ++s) {
    NearSlice(projection, g_FrontFocal, s, &alpha, &z);
    g_EffectManager.SetFloat(effect, "alpha", alpha);
    WriteQuad(walk.small, z);
    DrawTechnique(effect, "Screen2", walk.next);
  }
}
