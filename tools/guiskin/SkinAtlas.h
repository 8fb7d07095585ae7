// The 512 x 512 skin picture: every element's picture drawn and cut into its
// pieces, placed row by row, each with its edge pixels repeated around it so
// a stretched or filtered piece never reads a neighbour.
#pragma once

#include <vector>

#include "tools/guiskin/SkinTable.h"
#include "tools/hudtextures/Canvas.h"

class SkinAtlas {
 public:
  static constexpr int Size = 512;
  static constexpr int Padding = 2;

  SkinAtlas() : sheet_(Size, Size) {}

  // False when the pieces do not fit the picture.
  bool Build(const std::vector<SkinWidgetRow>& widgets);
  const Canvas& Picture() const { return sheet_; }
  // Where one element's pieces lie in the picture, in the order of its sprites.
  const std::vector<SkinPiece>& Sprites(size_t widget, size_t element) const {
    return sprites_[widget][element];
  }

 private:
  bool Place(const Canvas& picture, const SkinPiece& piece, SkinPiece& placed);

  Canvas sheet_;
  std::vector<std::vector<std::vector<SkinPiece>>> sprites_;
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
};
