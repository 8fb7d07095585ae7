/*
 * Paints each element on its own canvas, then copies its pieces into one sheet, filling rows from
 * left to right. The placed rectangles are kept by widget and element index, in piece order, for
 * the skin file to look up.
 */
#include "tools/guiskin/SkinAtlas.h"

#include <algorithm>

bool SkinAtlas::Build(const std::vector<SkinWidgetRow>& widgets) {
  sprites_.assign(widgets.size(), {});
  for (size_t w = 0; w < widgets.size(); ++w) {
    for (const SkinElementRow& element : widgets[w].elements) {
      Canvas picture(element.PictureWidth(), element.PictureHeight());
      element.paint(picture);
      std::vector<SkinPiece> placed;
      for (const SkinPiece& piece : element.Pieces()) {
        placed.emplace_back();
        if (!Place(picture, piece, placed.back())) return false;
      }
      sprites_[w].push_back(placed);
    }
  }
  return true;
}

bool SkinAtlas::Place(const Canvas& picture, const SkinPiece& piece, SkinPiece& placed) {
  int boxW = piece.w + 2 * Padding, boxH = piece.h + 2 * Padding;
  // A piece too wide for the rest of the row starts a new one below the tallest box so far.
  if (cursorX_ + boxW > Size) {
    cursorX_ = 0;
    cursorY_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (boxW > Size || cursorY_ + boxH > Size) return false;
  placed = SkinPiece{cursorX_ + Padding, cursorY_ + Padding, piece.w, piece.h};
  for (int dy = -Padding; dy < piece.h + Padding; ++dy) {
    for (int dx = -Padding; dx < piece.w + Padding; ++dx) {
      // Clamping repeats the border: for a piece 10 wide, dx -2 and -1 read column 0, and 10 and
      // 11 read column 9.
      int sourceX = piece.x + std::min(std::max(dx, 0), piece.w - 1);
      int sourceY = piece.y + std::min(std::max(dy, 0), piece.h - 1);
      sheet_.Set(placed.x + dx, placed.y + dy, picture.At(sourceX, sourceY));
    }
  }
  cursorX_ += boxW;
  rowHeight_ = std::max(rowHeight_, boxH);
  return true;
}
