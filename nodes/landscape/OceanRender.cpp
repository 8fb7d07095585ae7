// The ocean's drawing: the vertices written from the wave grid, the
// reflection, and those of the 14 x 14 patches around the eye that reach
// the view, shaded by the effect "Ocean" or, without vertex shader 2.0, with
// the foam through the fixed-function stages.
#include <cmath>

#include "engine/assets/EffectManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/WaterSun.h"
#include "scene/ViewCamera.h"

namespace {

// Turns the wave grid into vertices and draws the sea as repeated copies of that one patch.
// FillVertices converts the simulation's points; the drawing then reuses the same vertex and index
// buffers, and only the placement matrix differs from patch to patch. Render snaps the eye to the
// patch lattice and picks the effect or the fixed-function path with the same shader test that
// FillVertices uses for tiling and colour, so the two must agree. Both paths take the view bounds
// from the current view and projection and skip patches outside them.
const float kShadedTiling = 0.09375f;
const float kFixedTiling = 0.9375f;
const float kNormalRise = 6.0f;
// Minus seven patches of 128. With scale 1 and the eye at 300 the origin is 2 x 128 - 64 = 192, so
// the patches start at -704 and, halfway through the scroll (64), span -640 to 1152, centred on
// 256.
const float kFirstPatch = -896.0f;

bool HasShaders() { return g_RenderDevice.SupportsVertexShader(2, 0); }

}  // namespace

void Ocean::Render(float dt, int level) {
  // The origin moves in whole patches and the waves repeat every patch, so the sea stays fixed in
  // the world while the eye moves over it.
  const float originX = SnapEye(ViewCamera::xc, scale), originZ = SnapEye(ViewCamera::zc, scale);
  if (HasShaders()) {
    RenderShaded(originX, originZ);
  } else {
    RenderFixedFunction(originX, originZ);
  }
}

// Mirrored about the water level and cut there, into a target cleared to black.
void Ocean::RenderReflection() { reflection.Render(OffsetY, OffsetY, 0); }

void Ocean::FillVertices(MeshVertex* vertices) const {
  const bool shaded = HasShaders();
  // Over the 32 cells this makes 3 texture repeats when shaded and 30 when not; whole numbers let
  // the texture meet itself at patch borders.
  const float tiling = shaded ? kShadedTiling : kFixedTiling;
  for (int i = 0; i < VertexSide; ++i) {
    for (int j = 0; j < VertexSide; ++j) {
      const double* point = grid[i][j];
      const double* normal = gridNormals[i][j];
      // The stored third component, 16, gives way to 6, which exaggerates the slopes: a normal of
      // (-6, 0, 16) comes out as (-0.71, 0.71, 0) in x, y, z.
      const double length =
          std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + kNormalRise * kNormalRise);
      // The grid keeps height last, so the second and third components change places. Height is
      // applied here and, separately, to the slopes in ComputeNormals; both must use the same
      // factor.
      vertices[VertexSide * i + j] = {float(point[0]),
                                      float(point[2] * Height),
                                      float(point[1]),
                                      float(normal[0] / length),
                                      float(kNormalRise / length),
                                      float(normal[1] / length),
                                      shaded ? 0xFFFFFFFFu : 0xFFAAAAFFu,
                                      tiling * i,
                                      tiling * j};
    }
  }
}

bool Ocean::PatchInView(const D3DXMATRIX& place, const D3DXPLANE* planes) const {
  return !patchBoundsKnown || IsPlacedBoxInFrustum(patchBounds, place, planes);
}

D3DXMATRIX Ocean::PatchPlace(float px, float pz, float originX, float originZ) const {
  D3DXMATRIX place;
  D3DXMatrixScaling(&place, scale, scale, scale);
  // The translation sits in the fourth row, for row vectors. The sideways offsets are in patch
  // units and scale with the vertices; OffsetY is a world height and does not.
  place._41 = scale * (px + scrollX + originX);
  place._42 = OffsetY;
  place._43 = scale * (pz + scrollZ + originZ);
  return place;
}

void Ocean::RenderShaded(float originX, float originZ) {
  // Comes first because the target it fills is bound to stage 2 below.
  RenderReflection();
  EffectHandle effect = g_EffectManager.Find("Ocean");
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXPLANE planes[6];
  ExtractFrustumPlanes(view * projection, planes);
  float sun[3];
  WaterSun::Direction(WaterSun::OceanHeading, sun);
  g_EffectManager.SetVector(effect, "view_position",
                            D3DXVECTOR4(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, 1));
  g_EffectManager.SetFloatArray(effect, "sun_vec", sun, 3);
  // Passes r, g and b as three consecutive floats starting at r; alpha is left out.
  g_EffectManager.SetFloatArray(effect, "waterColor", &Water_color.r, 3);
  g_EffectManager.SetFloatArray(effect, "waterColor2", &Env_color.r, 3);
  g_EffectManager.SetFloat(effect, "refPow", refPow);
  g_EffectManager.SetFloat(effect, "penaPow", penaPow);
  g_EffectManager.SetFloatArray(effect, "fog_color", &fog_color.r, 3);
  g_EffectManager.SetFloat(effect, "fog_dist", fog_distance);
  g_EffectManager.SetFloat(effect, "fog_begin", fog_begin);
  g_EffectManager.Begin(effect, UseFog ? "OceanFogged" : "Ocean");
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_BufferManager.SetIndices(indexBuffer);
  g_TextureManager.SetTexture(0, generator ? generator->normalMap : TextureHandle());
  g_TextureManager.SetTexture(1, cubeMap);
  g_TextureManager.SetTexture(2, reflection.target);
  g_TextureManager.SetTexture(3, foamTexture);
  while (g_EffectManager.BeginPass(effect)) {
    for (int x = 0; x < PatchesPerSide; ++x) {
      for (int z = 0; z < PatchesPerSide; ++z) {
        const D3DXMATRIX place =
            PatchPlace(kFirstPatch + PatchSize * x, kFirstPatch + PatchSize * z, originX, originZ);
        if (!PatchInView(place, planes)) continue;
        // Parameters changed inside an open pass reach the shaders only at CommitChanges, so each
        // visible patch sets its matrices, commits and then draws.
        g_EffectManager.SetMatrix(effect, "view_proj_matrix", place * view * projection);
        g_EffectManager.SetMatrix(effect, "loc_matrix", place);
        g_EffectManager.SetMatrix(effect, "mView", view);
        g_EffectManager.CommitChanges(effect);
        g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, primitiveCount);
      }
    }
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  // Releases the four maps, so that the reflection target is no longer bound as a texture when it
  // is next drawn into.
  for (DWORD stage = 0; stage < 4; ++stage) g_RenderDevice.SetTexture(stage, nullptr);
}

void Ocean::RenderFixedFunction(float originX, float originZ) {
  g_TextureManager.SetTexture(0, foamTexture);
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_BufferManager.SetIndices(indexBuffer);
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXPLANE planes[6];
  ExtractFrustumPlanes(view * projection, planes);
  for (int x = 0; x < PatchesPerSide; ++x) {
    for (int z = 0; z < PatchesPerSide; ++z) {
      const D3DXMATRIX place =
          PatchPlace(kFirstPatch + PatchSize * x, kFirstPatch + PatchSize * z, originX, originZ);
      if (!PatchInView(place, planes)) continue;
      g_RenderDevice.SetWorldMatrix(place);
      g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, primitiveCount);
    }
  }
  // The world matrix is device state: without this reset, later drawing that relies on it would
  // inherit the last patch's place.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
}
