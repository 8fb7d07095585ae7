// Draws the GUI's skin and font into a folder laid out like Data/: the skin
// picture and file written from one sprite table, the glyph sheet rasterised
// from a TrueType font, the glyph widths and the colour picker's pictures.
// Usage: guiskin <TrueType font> <output folder>
#include <cstdio>
#include <string>

#include "tools/guiskin/FontSheet.h"
#include "tools/guiskin/FontWidthWriter.h"
#include "tools/guiskin/PickerPictures.h"
#include "tools/guiskin/SkinAtlas.h"
#include "tools/guiskin/SkinFileWriter.h"
#include "tools/guiskin/SkinTable.h"

namespace {

bool Report(bool done, const std::string& path) {
  if (!done) fprintf(stderr, "guiskin: cannot write %s\n", path.c_str());
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: guiskin <TrueType font> <output folder>\n");
    return 2;
  }
  std::string gui = std::string(argv[2]) + "/GUI";
  if (!Canvas::MakeFolder(gui)) {
    fprintf(stderr, "guiskin: cannot make the folder %s\n", gui.c_str());
    return 1;
  }
  FontSheet font;
  if (!font.Build(argv[1])) {
    fprintf(stderr, "guiskin: cannot read the font %s\n", argv[1]);
    return 1;
  }
  SkinAtlas atlas;
  if (!atlas.Build(SkinWidgets())) {
    fprintf(stderr, "guiskin: the skin's pieces do not fit a %ix%i picture\n", SkinAtlas::Size,
            SkinAtlas::Size);
    return 1;
  }
  bool ok = Report(atlas.Picture().SavePng(gui + "/Skin.png"), gui + "/Skin.png");
  ok = Report(SkinFileWriter::Write(gui + "/Skin.xml", SkinWidgets(), atlas), gui + "/Skin.xml") && ok;
  ok = Report(font.Picture().SavePng(gui + "/Font.png"), gui + "/Font.png") && ok;
  ok = Report(FontWidthWriter::Write(gui + "/FontWidth.txt", font), gui + "/FontWidth.txt") && ok;
  ok = Report(PickerPictures::Palette().SaveJpeg(gui + "/Pallete.jpg"), gui + "/Pallete.jpg") && ok;
  ok = Report(PickerPictures::Pointer().SaveTga(gui + "/Pointer.tga"), gui + "/Pointer.tga") && ok;
  ok = Report(PickerPictures::Arrow().SaveTga(gui + "/ColorArrow.tga"), gui + "/ColorArrow.tga") && ok;
  return ok ? 0 : 1;
}
