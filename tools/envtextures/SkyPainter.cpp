/*
 * Computes the sky's colour for a direction and samples it over two sets of pictures. PaintSide
 * gets its directions from SidePoint and PaintCube from CubeDirection, both at texel centres, and
 * both pass them to Colour. The constructor sets the clouds and the sun's direction, which are
 * only read afterwards, so pictures can be painted in any order.
 */
#include "tools/envtextures/SkyPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "nodes/landscape/SkyBoxMesh.h"
#include "nodes/landscape/WaterSun.h"
#include "platform/d3dx9/DdsWriter.h"

namespace {

struct Colour3 {
  float r, g, b;
};

const Colour3 kHorizon = {0.76f, 0.84f, 0.92f};
const Colour3 kZenith = {0.15f, 0.33f, 0.69f};
const Colour3 kBelow = {0.32f, 0.40f, 0.48f};
const Colour3 kCloud = {0.97f, 0.97f, 0.98f};
const Colour3 kCloudShade = {0.62f, 0.66f, 0.74f};
const Colour3 kSunGlow = {1.0f, 0.82f, 0.55f};

// 0 up to `edge0`, 1 from `edge1` on, with a soft ramp between; the edges must differ.
float SmoothStep(float edge0, float edge1, float x) {
  float t = std::min(1.0f, std::max(0.0f, (x - edge0) / (edge1 - edge0)));
  return t * t * (3.0f - 2.0f * t);
}

Colour3 Mix(Colour3 a, Colour3 b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamped before the cast, so a sum such as 1.4 gives 255 instead of wrapping; 0.5 gives 128.
unsigned char Byte(float value) {
  return static_cast<unsigned char>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f));
}

}  // namespace

SkyPainter::SkyPainter() : clouds_(Seed) { WaterSun::Direction(WaterSun::FlatOceanHeading, sun_); }

Rgba SkyPainter::Colour(float x, float y, float z) const {
  const float length = std::sqrt(x * x + y * y + z * z);
  // The direction must not be zero, as its length is the divisor.
  const float d[3] = {x / length, y / length, z / length};
  const float elevation = d[1];
  // Both branches give kHorizon at elevation 0, so no line shows there. At 0.35 the ramp is 0.5
  // and the power lifts it to about 0.57 of the way to the zenith.
  Colour3 sky = elevation >= 0.0f ? Mix(kHorizon, kZenith, std::pow(SmoothStep(0.0f, 0.7f, elevation), 0.8f))
                                  : Mix(kHorizon, kBelow, SmoothStep(0.0f, 0.3f, -elevation));
  if (elevation > 0.0f) {
    // Clouds on a flat layer above the eye, thinning toward the horizon.
    const float reach = 2.2f / (elevation + 0.12f);
    // The 0.12 in `reach` bounds it to about 18 at the horizon, where a true flat layer would run
    // off to infinity.
    const float px = d[0] * reach, pz = d[2] * reach;
    const float density = clouds_.Fractal(px, pz, 6);
    // Density below 0.47 leaves clear sky, and the second factor fades clouds out below an
    // elevation of 0.18.
    const float cover = SmoothStep(0.47f, 0.70f, density) * SmoothStep(0.0f, 0.18f, elevation);
    // Sampled elsewhere and at a finer scale, so light and dark do not simply follow the cloud's
    // density.
    const float shade = clouds_.Fractal(px * 2.3f + 41.0f, pz * 2.3f + 13.0f, 3);
    sky = Mix(sky, Mix(kCloudShade, kCloud, SmoothStep(0.3f, 0.7f, shade)), cover * 0.92f);
  }
  // Without the clamp the even powers below would also light the sky opposite the sun.
  const float facing = std::max(0.0f, d[0] * sun_[0] + d[1] * sun_[1] + d[2] * sun_[2]);
  const float glow = 0.22f * std::pow(facing, 24.0f) + 0.45f * std::pow(facing, 400.0f);
  // With sun_ of length 1, the disc is full within about 1.6 degrees of the sun and gone by 2.3.
  // It adds up to 1 to each channel, which Byte caps at white.
  const float disc = SmoothStep(0.9992f, 0.9996f, facing);
  return Rgba{Byte(sky.r + kSunGlow.r * glow + disc), Byte(sky.g + kSunGlow.g * glow + disc),
              Byte(sky.b + kSunGlow.b * glow + disc), 255};
}

Canvas SkyPainter::PaintSide(int side, int size) const {
  Canvas canvas(size, size);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      float point[3];
      SidePoint(side, (i + 0.5f) / size, (j + 0.5f) / size, point);
      canvas.Set(i, j, Colour(point[0], point[1], point[2]));
    }
  }
  return canvas;
}

std::string SkyPainter::PaintCube(int size) const {
  std::vector<DdsWriter::Level> faces;
  for (int face = 0; face < 6; ++face) {
    DdsWriter::Level level = {UINT(size), UINT(size), {}};
    level.bytes.reserve(size_t(size) * size * 4);
    for (int j = 0; j < size; ++j) {
      for (int i = 0; i < size; ++i) {
        float direction[3];
        CubeDirection(face, (i + 0.5f) / size, (j + 0.5f) / size, direction);
        const Rgba texel = Colour(direction[0], direction[1], direction[2]);
        // A8R8G8B8 is a little-endian 32-bit value, so blue comes first in memory.
        level.bytes.insert(level.bytes.end(), {texel.b, texel.g, texel.r, texel.a});
      }
    }
    faces.push_back(level);
  }
  return DdsWriter::Write(D3DFMT_A8R8G8B8, faces, DdsWriter::kCube);
}

// Direct3D's cube layout: s and t run from -1 to 1 across the face, t down.
void SkyPainter::CubeDirection(int face, float u, float v, float out[3]) {
  const float s = 2.0f * u - 1.0f, t = 2.0f * v - 1.0f;
  // Not of unit length, which Colour allows for. The middle of face 0 gives (1, 0, 0) and its top
  // left corner (1, 1, 1).
  const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
  for (int k = 0; k < 3; ++k) out[k] = directions[face][k];
}

// The side's corners at (u, v) = (0, 0), (1, 0) and (0, 1) span it.
void SkyPainter::SidePoint(int side, float u, float v, float out[3]) {
  const MeshVertex* first = &SkyBoxMesh::Vertices[SkyBoxMesh::FirstVertex[side]];
  // Corners are found by their exact UVs, so the mesh may list them in any order; one that is not
  // found stays at the first vertex.
  const MeshVertex *origin = first, *alongU = first, *alongV = first;
  for (int k = 0; k < SkyBoxMesh::VerticesPerSide; ++k) {
    const MeshVertex& corner = first[k];
    if (corner.u == 0 && corner.v == 0) origin = &corner;
    if (corner.u == 1 && corner.v == 0) alongU = &corner;
    if (corner.u == 0 && corner.v == 1) alongV = &corner;
  }
  const float o[3] = {origin->x, origin->y, origin->z};
  const float a[3] = {alongU->x, alongU->y, alongU->z};
  const float b[3] = {alongV->x, alongV->y, alongV->z};
  // Three corners are enough because a side is a flat parallelogram: (1, 1) lands on a + b - o.
  for (int k = 0; k < 3; ++k) out[k] = o[k] + u * (a[k] - o[k]) + v * (b[k] - o[k]);
}
