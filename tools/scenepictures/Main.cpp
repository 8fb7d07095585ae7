// Draws the pictures of the demo's scene nodes into a folder laid out like
// Data/: the sun's and flares' corona, circle and ring. Every picture is
// made here from strokes and gradients; nothing is read.
// Usage: scenepictures <output folder>
#include <cstdio>
#include <string>

#include "tools/hudtextures/Canvas.h"
#include "tools/scenepictures/FlarePictures.h"

namespace {

bool Save(const Canvas& canvas, const std::string& path) {
  if (canvas.SaveTga(path)) return true;
  fprintf(stderr, "scenepictures: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: scenepictures <output folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  if (!Canvas::MakeFolder(out + "/Textures/Sun")) {
    fprintf(stderr, "scenepictures: cannot make the folders under %s\n", out.c_str());
    return 1;
  }
  bool ok = Save(FlarePictures::Corona(), out + "/Textures/Sun/corona.tga");
  ok = Save(FlarePictures::Circle(), out + "/Textures/Sun/coronacircle.tga") && ok;
  ok = Save(FlarePictures::RingA(), out + "/Textures/Sun/coronaringa.tga") && ok;
  return ok ? 0 : 1;
}
