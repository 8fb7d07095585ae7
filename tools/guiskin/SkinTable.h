// The one table of the GUI skin: for every widget class its parameters and
// elements, each element with its draw type, offsets, the lengths of its
// pieces and the picture the pieces are cut from. The skin picture and the
// skin file are both written from it.
#pragma once

#include <functional>
#include <vector>

#include "tools/hudtextures/Canvas.h"

struct SkinParamRow {
  const char* id;
  bool isColour;
  float value;
  float r, g, b;
};

// One piece of a picture, in the picture's own pixels.
struct SkinPiece {
  int x, y, w, h;
};

struct SkinElementRow {
  const char* id;
  // The skin's draw type (gui/SkinElement.h): Single, LineH, LineResizeH,
  // Border, LineV or LineResizeV.
  int drawType;
  float offsets[4];
  // Along the element: the first piece, the middle and the last (a Single's
  // width; a Border's corner, edge and corner).
  int first, middle, last;
  // Across a Single (its height) or a line.
  int thickness;
  // Draws the whole picture on a canvas of PictureWidth x PictureHeight.
  std::function<void(Canvas&)> paint;

  int PictureWidth() const;
  int PictureHeight() const;
  // The pieces in the order of the draw type's sprites.
  std::vector<SkinPiece> Pieces() const;
};

struct SkinWidgetRow {
  const char* id;
  std::vector<SkinParamRow> params;
  std::vector<SkinElementRow> elements;
};

// Every widget class the skin describes, in file order.
const std::vector<SkinWidgetRow>& SkinWidgets();
