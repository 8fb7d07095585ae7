// What the engine's managers hold loaded at this moment, as the names and
// folders an export copies: the export takes exactly what the loaded scene
// uses. Read from the managers, or built by hand.
#pragma once

#include <string>
#include <vector>

struct LoadedFile {
  std::string name;
  std::string folder;
};

struct LoadedMaterial {
  std::string name;  // without extension
  std::string folder;
  bool user;  // ".mtl" saved by the user, else a built-in ".emt"
};

struct LoadedGraph {
  LoadedFile graph;
  std::vector<LoadedFile> sequences;
};

class LoadedFiles {
 public:
  // The model, texture, effect, material, sound and animation lists of the
  // global managers; slots without a name (created render targets) are left out.
  static LoadedFiles FromManagers();

  std::vector<LoadedFile> models;
  std::vector<LoadedFile> textures;
  // Compiled file names (".fxo").
  std::vector<LoadedFile> effects;
  std::vector<LoadedMaterial> materials;
  // Names that carry their folder.
  std::vector<std::string> streams;
  std::vector<std::string> samples;
  std::vector<LoadedGraph> graphs;
};
