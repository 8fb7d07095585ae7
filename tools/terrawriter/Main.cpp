// Draws the terrain's pictures for the content build, and writes the demo's
// Terrain node, the valley with its grass, decals and its Reflection in the
// water, exactly as the scene file holds it (the node's own writer, CR LF
// lines): the content test runs it again with the arguments in
// DemoTerrain.args and compares with data/Data/Scene.xml.
// Usage: terrawriter pictures <output folder>
//        terrawriter node <output file> [--seed N] [--points N] [--size S] [--name NAME]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/Reflection.h"
#include "nodes/landscape/Terrain.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tools/terrawriter/LayerPictures.h"
#include "tools/terrawriter/ValleyShape.h"

namespace {

const char* const kGroundPictures[ValleyShape::GroundCount] = {"Sand.jpg", "Grass.jpg", "Rock.jpg",
                                                               "Earth.jpg"};
// The sky backdrop's colour just above the horizon, and a distance at which
// the far hills fade into it.
const Color4 kFogColour(0.30f, 0.15f, 0.40f, 1.0f);
const float kFogDistance = 140.0f;

// Grass grows where grass is the heaviest ground, thicker in the valley,
// none in the clearing.
const float kGrassFree = ValleyShape::ClearingRadius + 2.0f;
const float kThickGrass = 40.0f;

struct NodeOptions {
  std::string output;
  unsigned int seed = 1;
  int points = 65;
  float size = 160.0f;
  std::string name = "DemoTerrain";
};

int Usage() {
  fprintf(stderr,
          "usage: terrawriter pictures <output folder>\n"
          "       terrawriter node <output file> [--seed N] [--points N] [--size S] [--name NAME]\n");
  return 2;
}

bool ParseNodeOptions(int argc, char** argv, NodeOptions& options) {
  if (argc < 3) return false;
  options.output = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--seed") {
      options.seed = static_cast<unsigned int>(strtoul(value, nullptr, 10));
    } else if (option == "--points") {
      options.points = atoi(value);
    } else if (option == "--size") {
      options.size = static_cast<float>(atof(value));
    } else if (option == "--name") {
      options.name = value;
    } else {
      return false;
    }
  }
  return (argc - 3) % 2 == 0 && options.points >= Terrain::MinPoints &&
         options.points <= Terrain::MaxPoints && options.size > 0.0f;
}

// Rise over run at the point, from its neighbours along both axes.
float SlopeAt(const Terrain& terrain, int c, int r) {
  const int left = std::max(c - 1, 0), right = std::min(c + 1, terrain.NumX - 1);
  const int up = std::max(r - 1, 0), down = std::min(r + 1, terrain.NumZ - 1);
  const float alongX = (terrain.Cell(right, r).Height - terrain.Cell(left, r).Height) /
                       (static_cast<float>(right - left) * terrain.cellWidth);
  const float alongZ = (terrain.Cell(c, down).Height - terrain.Cell(c, up).Height) /
                       (static_cast<float>(down - up) * terrain.cellDepth);
  return std::hypot(alongX, alongZ);
}

void ShapeValley(Terrain& terrain, const ValleyShape& valley, const NodeOptions& options) {
  terrain.layerCount = 1 + ValleyShape::GroundCount;
  for (int ground = 0; ground < ValleyShape::GroundCount; ++ground)
    snprintf(terrain.layers[1 + ground].TexName, sizeof terrain.layers[1 + ground].TexName, "%s",
             kGroundPictures[ground]);
  terrain.Resize(options.size, options.size, options.points, options.points);
  for (LandCell& cell : terrain.cells) cell.Height = valley.Height(cell.x, cell.z);
  for (int r = 0; r < terrain.NumZ; ++r) {
    for (int c = 0; c < terrain.NumX; ++c) {
      LandCell& cell = terrain.Cell(c, r);
      cell.TextIndex = 1 + valley.GroundAt(cell.x, cell.z, cell.Height, SlopeAt(terrain, c, r));
    }
  }
  terrain.fogColor = kFogColour;
  terrain.fgDistance = kFogDistance;
  terrain.isFogged = true;
}

void PlantGrass(Terrain& terrain) {
  Grass* grass = static_cast<Grass*>(Grass::Descriptor()->Create());
  grass->AttachTo(&terrain);
  GrassLayer layer;
  snprintf(layer.texture.name, sizeof layer.texture.name, "%s", "Tuft.tga");
  layer.MinHgt = 0.6f;
  layer.MaxHgt = 1.2f;
  layer.MinWd = 0.8f;
  layer.MaxWd = 1.4f;
  layer.densityNumX = terrain.NumX;
  layer.densityNumZ = terrain.NumZ;
  for (const LandCell& cell : terrain.cells) {
    const float distance = std::hypot(cell.x, cell.z);
    const bool grows = cell.TextIndex == 1 + ValleyShape::Grass && distance > kGrassFree;
    layer.density.push_back(grows ? (distance < kThickGrass ? 3 : 1) : 0);
  }
  grass->layers.push_back(layer);
  terrain.extensions.push_back(grass);
}

// The stone ring at the column's foot and a trodden patch on the path.
void LayDecals(Terrain& terrain) {
  Decals* decals = static_cast<Decals*>(Decals::Descriptor()->Create());
  decals->AttachTo(&terrain);
  const struct {
    const char* picture;
    float x, z, dx, dz, angle, alpha;
  } laid[] = {{"StoneRing.tga", 0.0f, 0.0f, 7.0f, 7.0f, 0.0f, 1.0f},
              {"Trodden.tga", 1.5f, -11.0f, 4.0f, 3.0f, 30.0f, 0.8f}};
  for (const auto& entry : laid) {
    Decal decal;
    decal.x = entry.x;
    decal.z = entry.z;
    decal.dx = entry.dx;
    decal.dz = entry.dz;
    decal.angle = entry.angle;
    decal.alpha = entry.alpha;
    snprintf(decal.texture.name, sizeof decal.texture.name, "%s", entry.picture);
    decals->decals.push_back(decal);
  }
  terrain.extensions.push_back(decals);
}

int WriteNode(const NodeOptions& options) {
  g_ModelManager.quiet = true;
  Terrain* terrain = static_cast<Terrain*>(Terrain::Descriptor()->Create());
  snprintf(terrain->Name, sizeof terrain->Name, "%s", options.name.c_str());
  ShapeValley(*terrain, ValleyShape(options.seed), options);
  PlantGrass(*terrain);
  LayDecals(*terrain);
  NodeGfx* reflection = Reflection::Descriptor()->Create();
  reflection->AttachTo(terrain);
  terrain->extensions.push_back(reflection);
  TextFileWriter writer;
  if (!writer.Open(options.output.c_str())) {
    fprintf(stderr, "terrawriter: cannot write %s\n", options.output.c_str());
    return 1;
  }
  std::vector<SceneNode*> nodes = {terrain};
  SceneManager::Instance().WriteNodes(writer, nodes);
  writer.Close();
  for (NodeGfx* extension : terrain->extensions) DestroyGfx(extension);
  DestroyNode(terrain);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "pictures") == 0) {
    if (LayerPictures::Write(argv[2])) return 0;
    fprintf(stderr, "terrawriter: cannot write the pictures under %s\n", argv[2]);
    return 1;
  }
  NodeOptions options;
  if (argc >= 3 && strcmp(argv[1], "node") == 0 && ParseNodeOptions(argc, argv, options))
    return WriteNode(options);
  return Usage();
}
