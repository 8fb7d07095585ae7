// Draws the pictures of the demo's scene nodes into a folder laid out like
// Data/: the sun's and flares' corona, circle and ring; the 2D clock's
// backdrop and side bars, the message words, the day counter's backdrop and
// digit strip; the mini-games' car, turret and tiles. Every picture is made
// here from strokes and gradients; nothing is read.
// Usage: scenepictures <output folder>
#include <cstdio>
#include <string>

#include "tools/hudtextures/Canvas.h"
#include "tools/scenepictures/FlarePictures.h"
#include "tools/scenepictures/GamePictures.h"
#include "tools/scenepictures/WidgetPictures.h"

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
  bool made = true;
  for (const char* folder : {"/Textures/Sun", "/Clock", "/Messages", "/XDay", "/Games"})
    made = Canvas::MakeFolder(out + folder) && made;
  if (!made) {
    fprintf(stderr, "scenepictures: cannot make the folders under %s\n", out.c_str());
    return 1;
  }
  bool ok = Save(FlarePictures::Corona(), out + "/Textures/Sun/corona.tga");
  ok = Save(FlarePictures::Circle(), out + "/Textures/Sun/coronacircle.tga") && ok;
  ok = Save(FlarePictures::RingA(), out + "/Textures/Sun/coronaringa.tga") && ok;
  ok = Save(WidgetPictures::ClockBackdrop(0.85f, 0.2f, 0.125f), out + "/Clock/ClockFace.tga") && ok;
  ok = Save(WidgetPictures::ClockSides(), out + "/Clock/ClockSides.tga") && ok;
  for (const char* word : {"RELAX", "DREAM", "SLEEP"})
    ok = Save(WidgetPictures::Word(word), out + "/Messages/" + word + ".tga") && ok;
  ok = Save(WidgetPictures::CounterBackdrop(), out + "/XDay/Back.tga") && ok;
  ok = Save(WidgetPictures::DigitStrip(), out + "/XDay/Digits.tga") && ok;
  ok = Save(GamePictures::Car(), out + "/Games/Car.tga") && ok;
  ok = Save(GamePictures::Turret(), out + "/Games/Turret.tga") && ok;
  ok = Save(GamePictures::GroundTile(), out + "/Games/Ground.tga") && ok;
  ok = Save(GamePictures::HillsTile(), out + "/Games/Hills.tga") && ok;
  ok = Save(GamePictures::PeaksTile(), out + "/Games/Peaks.tga") && ok;
  return ok ? 0 : 1;
}
