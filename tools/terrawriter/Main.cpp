// Draws the terrain's ground pictures for the content build, and writes the
// demo's Terrain node, the valley, exactly as the scene file holds it (the
// node's own writer, CR LF lines): the content test runs it again with the
// arguments in DemoTerrain.args and compares with data/Data/Scene.xml.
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
#include "nodes/landscape/Terrain.h"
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

int WriteNode(const NodeOptions& options) {
  g_ModelManager.quiet = true;
  Terrain* terrain = static_cast<Terrain*>(Terrain::Descriptor()->Create());
  snprintf(terrain->Name, sizeof terrain->Name, "%s", options.name.c_str());
  ShapeValley(*terrain, ValleyShape(options.seed), options);
  TextFileWriter writer;
  if (!writer.Open(options.output.c_str())) {
    fprintf(stderr, "terrawriter: cannot write %s\n", options.output.c_str());
    return 1;
  }
  std::vector<SceneNode*> nodes = {terrain};
  SceneManager::Instance().WriteNodes(writer, nodes);
  writer.Close();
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
