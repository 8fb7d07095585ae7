// One folder of the editor's folder tree of the scene.
#pragma once

struct SceneFolder {
  char path[512];
  int state;
};
