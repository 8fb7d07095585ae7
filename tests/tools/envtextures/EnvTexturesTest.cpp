// The sky and water pictures the content build draws: the sky box's sides
// meet without seams, the cube map shows the same sky toward every
// direction, and the animated water lists its frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/IflFrameParser.h"
#include "nodes/landscape/SkyBoxMesh.h"
#include "platform/d3dx9/ImageDecoder.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// The position in this list is also the side's index in SkyBoxMesh::FirstVertex, so the order must
// follow the mesh, or pictures would be compared on the wrong walls.
const char* const kSides[6] = {"Front", "Back", "Right", "Left", "Up", "Down"};

// A picture whose texels run row by row from the top. A width of 0 means that decoding failed.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> texels;
  // Takes the texel that contains (u, v), without blending. Clamping handles the far edge: u = 1
  // in a 512 wide picture would give column 512 and becomes 511. The picture must not be empty, so
  // tests check its width first.
  uint32_t At(float u, float v) const {
    int x = std::min(width - 1, std::max(0, int(u * width))),
        y = std::min(height - 1, std::max(0, int(v * height)));
    return texels[size_t(y) * width + x];
  }
};

// A failure comes back as an empty picture, which the callers' width checks then report. The face
// matters for cube maps, and of the mip levels just the first, full-size one is kept.
Picture Decode(const std::string& bytes, int face = 0) {
  DecodedImage image;
  Picture picture;
  if (!ImageDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image))
    return picture;
  const DecodedImage::Level& level = image.Face(face)[0];
  picture.width = int(level.width);
  picture.height = int(level.height);
  picture.texels = level.texels;
  return picture;
}

// A side's plane spanned from its corners at (u, v) = (0, 0), (1, 0), (0, 1).
struct SidePlane {
  // Once constructed, alongU and alongV are edge vectors, not points: a place on the side is
  // origin + u * alongU + v * alongV.
  float origin[3], alongU[3], alongV[3];

  // Goes through the six vertices of the side's two triangles and picks three corners by their
  // texture coordinates. The comparisons are exact, so the mesh must use 0 and 1 at its corners.
  // The corner (1, 1) isn't needed and is skipped, and a corner shared by both triangles is simply
  // stored twice.
  explicit SidePlane(int side) {
    const MeshVertex* first = &SkyBoxMesh::Vertices[SkyBoxMesh::FirstVertex[side]];
    for (int k = 0; k < 6; ++k) {
      const MeshVertex& c = first[k];
      float* into = c.u == 0 && c.v == 0   ? origin
                    : c.u == 1 && c.v == 0 ? alongU
                    : c.u == 0 && c.v == 1 ? alongV
                                           : nullptr;
      if (into) into[0] = c.x, into[1] = c.y, into[2] = c.z;
    }
    // Done after the loop because the origin's vertex may come later than the other two.
    for (int k = 0; k < 3; ++k) alongU[k] -= origin[k], alongV[k] -= origin[k];
  }
  // The point's (u, v) on the side, when it lies within `tolerance` units of it.
  bool Find(const float point[3], float* u, float* v, float tolerance = 1.0f) const {
    // Projects the offset onto each edge and divides by the edge's squared length, which gives a
    // fraction. On an edge of 2000 units, an offset of 500 gives 500 * 2000 / (2000 * 2000) =
    // 0.25. This relies on the two edges being perpendicular. Both results are written even when
    // the answer is false.
    float offset[3], du = 0, dv = 0, lu = 0, lv = 0;
    for (int k = 0; k < 3; ++k) {
      offset[k] = point[k] - origin[k];
      du += offset[k] * alongU[k], lu += alongU[k] * alongU[k];
      dv += offset[k] * alongV[k], lv += alongV[k] * alongV[k];
    }
    *u = du / lu;
    *v = dv / lv;
    // What remains of the offset after removing its parts along both edges is the distance from
    // the plane, summed here as squares.
    float off = 0;
    for (int k = 0; k < 3; ++k) off += std::pow(offset[k] - *u * alongU[k] - *v * alongV[k], 2.0f);
    // Turns units into a fraction with a fixed divisor, so it is looser than the tolerance on a
    // long edge: 4 units give 0.004, which is 8 units on an edge of 2000.
    const float slack = tolerance / 1000.0f;
    return std::sqrt(off) < tolerance && *u >= -slack && *u <= 1 + slack && *v >= -slack && *v <= 1 + slack;
  }
  // The reverse of Find, from (u, v) back to a point in space.
  void Point(float u, float v, float out[3]) const {
    for (int k = 0; k < 3; ++k) out[k] = origin[k] + u * alongU[k] + v * alongV[k];
  }
};

// The largest gap in any of the three low bytes; the top byte, alpha, is ignored. For 0x102030 and
// 0x10282A the gaps are 0, 8 and 6, so the result is 8.
int Difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

// Generates the complete content again before each test and decodes the six sky sides, which the
// tests compare with each other and with the cube map.
class EnvTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TempFolder() + "/content";
    const char* argv[] = {ENVTEXTURES_PATH, folder_.c_str(), nullptr};
    // A failed ASSERT in SetUp keeps the test body from running, so no test samples a picture that
    // wasn't made.
    ASSERT_EQ(0, RunProcess(argv));
    for (int side = 0; side < 6; ++side) {
      sides_[side] = Decode(test::ReadFile(folder_ + "/Textures/SkyBox/" + kSides[side] + ".jpg"));
      ASSERT_EQ(512, sides_[side].width) << kSides[side];
    }
  }
  // The sky the sides show toward a direction: where the ray meets the box.
  bool SideColour(const float direction[3], uint32_t* colour) const {
    // Half the box's size on each axis, with the viewer in the centre. The ray leaves through the
    // wall it reaches first, hence the smallest t. For direction (1, -1, 0.5) the candidates are
    // 1000, 750 and 2000, so it meets the wall at y = -750 in (750, -750, 375).
    const float extent[3] = {1000, 750, 1000};
    float t = 1e30f;
    for (int k = 0; k < 3; ++k)
      if (direction[k] != 0) t = std::min(t, extent[k] / std::fabs(direction[k]));
    const float point[3] = {direction[0] * t, direction[1] * t, direction[2] * t};
    for (int side = 0; side < 6; ++side) {
      float u = 0, v = 0;
      // On an edge two sides may match and the first one wins, which is harmless as long as
      // neighbouring sides agree there.
      if (SidePlane(side).Find(point, &u, &v)) {
        *colour = sides_[side].At(u, v);
        return true;
      }
    }
    return false;
  }

  std::string folder_;
  Picture sides_[6];
};

// Along every edge of every side, the neighbouring side shows the same sky a
// texel away.
TEST_F(EnvTexturesTest, NeighbouringSidesAgreeAlongTheirEdges) {
  int compared = 0;
  for (int side = 0; side < 6; ++side) {
    const SidePlane plane(side);
    for (int step = 0; step < 64; ++step) {
      const float along = (step + 0.5f) / 64;
      // Half a texel inward is the centre of the outermost row or column. On a side of 2000 units
      // that is about 1.95 units from the edge, which is why Find gets a tolerance of 4 here and
      // not its default of 1.
      const float edges[4][2] = {
          {along, 0.5f / 512}, {along, 1 - 0.5f / 512}, {0.5f / 512, along}, {1 - 0.5f / 512, along}};
      for (const auto& edge : edges) {
        float point[3];
        plane.Point(edge[0], edge[1], point);
        for (int other = 0; other < 6; ++other) {
          float u = 0, v = 0;
          if (other == side || !SidePlane(other).Find(point, &u, &v, 4.0f)) continue;
          // The nearest point of the other side is on the shared edge itself.
          float nearest[3], distance = 0;
          SidePlane(other).Point(std::min(1.0f, std::max(0.0f, u)), std::min(1.0f, std::max(0.0f, v)),
                                 nearest);
          for (int k = 0; k < 3; ++k) distance += std::pow(nearest[k] - point[k], 2.0f);
          // Find's slack lets a point through that is up to 8 units beyond the end of a long edge,
          // so the true distance is checked again.
          if (std::sqrt(distance) > 4.0f) continue;
          ++compared;
          // The limit of 24 out of 255 leaves room for JPEG's losses and for the two samples lying
          // on either side of the edge.
          EXPECT_LE(Difference(sides_[side].At(edge[0], edge[1]), sides_[other].At(u, v)), 24)
              << kSides[side] << " at " << edge[0] << "," << edge[1] << " beside " << kSides[other];
        }
      }
    }
  }
  // Four edges with 64 steps on six sides give 1536 samples. At least half must have found a
  // neighbour, or the test would pass by comparing nothing.
  EXPECT_GT(compared, 6 * 64 * 2);
}

// Direct3D's cube layout: s and t across the face, t down.
TEST_F(EnvTexturesTest, TheCubeMapShowsTheSidesSky) {
  const std::string cube = test::ReadFile(folder_ + "/Textures/cubemap.dds");
  long total = 0, samples = 0, far = 0;
  for (int face = 0; face < 6; ++face) {
    const Picture picture = Decode(cube, face);
    ASSERT_EQ(128, picture.width) << face;
    for (int j = 0; j < 16; ++j) {
      for (int i = 0; i < 16; ++i) {
        // Samples the middle of each cell in a 16 by 16 grid, then maps 0..1 to -1..1: i = 0 gives
        // u = 0.03125 and s = -0.9375.
        const float u = (i + 0.5f) / 16, v = (j + 0.5f) / 16, s = 2 * u - 1, t = 2 * v - 1;
        // One direction per face in Direct3D's order: +X, -X, +Y, -Y, +Z, -Z.
        const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                        {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
        uint32_t expected = 0;
        ASSERT_TRUE(SideColour(directions[face], &expected));
        const int difference = Difference(picture.At(u, v), expected);
        total += difference;
        far += difference > 40;
        ++samples;
      }
    }
  }
  // The cube is a quarter of the sides' resolution: cloud edges may differ.
  EXPECT_LT(double(total) / samples, 6.0);
  // With 6 * 256 = 1536 samples, at most 30 may differ by more than 40. The average alone could
  // hide one small patch that is badly wrong.
  EXPECT_LT(double(far) / samples, 0.02);
}

TEST_F(EnvTexturesTest, TheAnimatedWaterListsItsFramesAndTheRampRises) {
  const std::string list = test::ReadFile(folder_ + "/Textures/Water2/Water.ifl");
  const std::vector<IflFrame> frames = IflFrameParser::ParseLines(list.data(), list.size());
  ASSERT_GT(frames.size(), 1u);
  for (const IflFrame& frame : frames) {
    EXPECT_GT(frame.duration, 0.0f);
    // A listed frame that can't be decoded has width 0 and fails here, so the list and the files
    // must match.
    EXPECT_EQ(128, Decode(test::ReadFile(folder_ + "/Textures/Water2/" + frame.texture.name)).width)
        << frame.texture.name;
  }
  const Picture ramp = Decode(test::ReadFile(folder_ + "/Textures/fresnel_water_linear.bmp"));
  ASSERT_GT(ramp.width, 1);
  EXPECT_LT(ramp.At(0, 0.5f) & 0xFF, ramp.At(0.999f, 0.5f) & 0xFF);
}

// The ocean's bump picture tiles; the platform marking is opaque paint on a
// transparent ground.
TEST_F(EnvTexturesTest, TheOceansBumpAndMarking) {
  const Picture bump = Decode(test::ReadFile(folder_ + "/Textures/oceanBump.tga"));
  ASSERT_EQ(128, bump.width);
  // Compares the first and last texel of every ninth row, since they become neighbours when the
  // picture repeats sideways.
  for (int i = 0; i < 128; i += 9)
    EXPECT_LE(Difference(bump.texels[size_t(i) * 128], bump.texels[size_t(i) * 128 + 127]), 16);
  const Picture marking = Decode(test::ReadFile(folder_ + "/Textures/Decals/cannon_plat.tga"));
  ASSERT_GT(marking.width, 0);
  EXPECT_EQ(0u, marking.At(0.01f, 0.01f) >> 24) << "transparent corner";
  EXPECT_EQ(255u, marking.At(0.5f, 0.5f) >> 24) << "painted centre";
}

}  // namespace
