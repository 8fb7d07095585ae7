// envtextures <output folder>: draws the sky and water pictures into a
// folder laid out like Data/: the sky box's six sides, the same sky as a
// cube map, the animated water with its frames, the Fresnel ramp, the
// ocean's bump picture and the platform marking projected onto the ocean.
#include <cstdio>
#include <string>

#include "nodes/landscape/SkyBoxMesh.h"
#include "platform/system/System.h"
#include "tools/envtextures/MarkingPainter.h"
#include "tools/envtextures/SkyPainter.h"
#include "tools/envtextures/WaterPainter.h"

namespace {

const int kSideSize = 512;
const int kCubeSize = 128;
const int kWaterSize = 128;
const int kMarkingSize = 256;
// In SkyBoxMesh's side order: the same index picks the mesh corners in PaintSide, so a swapped
// name would put a picture on the wrong side.
const char* const kSideNames[SkyBoxMesh::SideCount] = {"Front", "Back", "Right", "Left", "Up", "Down"};

// Returns false whatever happens, so a writer can report and give up in one statement.
bool Fail(const std::string& what) {
  fprintf(stderr, "envtextures: cannot write %s\n", what.c_str());
  return false;
}

// One SkyPainter paints both the box and the cube map, so they show the same clouds and sun.
bool WriteSky(const std::string& textures) {
  const std::string sides = textures + "/SkyBox";
  if (!Canvas::MakeFolder(sides)) return Fail(sides);
  SkyPainter sky;
  for (int side = 0; side < SkyBoxMesh::SideCount; ++side) {
    const std::string path = sides + "/" + kSideNames[side] + ".jpg";
    if (!sky.PaintSide(side, kSideSize).SaveJpeg(path)) return Fail(path);
  }
  const std::string cube = textures + "/cubemap.dds";
  const std::string bytes = sky.PaintCube(kCubeSize);
  // An empty string from PaintCube counts as a failure and leaves any older cube map in place.
  if (bytes.empty() || !ReplaceFileAtomically(cube, bytes, 0644)) return Fail(cube);
  return true;
}

// The pictures and the list both take their names from FrameName, so the list's entries match the
// files beside it.
bool WriteWater(const std::string& textures) {
  const std::string folder = textures + "/Water2";
  if (!Canvas::MakeFolder(folder)) return Fail(folder);
  for (int frame = 0; frame < WaterPainter::FrameCount; ++frame) {
    const std::string path = folder + "/" + WaterPainter::FrameName(frame);
    if (!WaterPainter::Frame(frame, kWaterSize).SaveJpeg(path)) return Fail(path);
  }
  const std::string list = folder + "/Water.ifl";
  if (!ReplaceFileAtomically(list, WaterPainter::FrameList(), 0644)) return Fail(list);
  const std::string ramp = textures + "/fresnel_water_linear.bmp";
  // 128 steps of angle across; the 8 rows are all alike.
  if (!WaterPainter::FresnelRamp(128, 8).SaveBmp(ramp)) return Fail(ramp);
  const std::string bump = textures + "/oceanBump.tga";
  if (!WaterPainter::Bump(kWaterSize).SaveTga(bump)) return Fail(bump);
  return true;
}

bool WriteMarking(const std::string& textures) {
  const std::string folder = textures + "/Decals";
  if (!Canvas::MakeFolder(folder)) return Fail(folder);
  const std::string marking = folder + "/cannon_plat.tga";
  if (!MarkingPainter::PlatformMarking(kMarkingSize).SaveTga(marking)) return Fail(marking);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: envtextures <output folder>\n");
    return 2;
  }
  const std::string textures = std::string(argv[1]) + "/Textures";
  // Fail returns false, so this exits with 1.
  if (!Canvas::MakeFolder(textures)) return Fail(textures) ? 0 : 1;
  // Stops at the first writer that fails, and files already written stay. The exit status is 0
  // when everything was written, 1 for a failed write and 2 for a wrong command line.
  return WriteSky(textures) && WriteWater(textures) && WriteMarking(textures) ? 0 : 1;
}
