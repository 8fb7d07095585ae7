/*
 * Turns colours and flags into closures that each draw one picture when given a canvas. Building a
 * closure draws nothing: it keeps copies of its arguments and reads the size from the canvas it
 * gets, so one recipe fits several sizes. The order of steps matters, because rectangles,
 * gradients and Set replace pixels together with their alpha, while triangles and strokes blend
 * over what is there. Larger pictures run smaller recipes at once, on the same canvas or on a
 * scratch canvas whose pixels are then copied.
 */
#include "tools/guiskin/SkinPainter.h"

#include "tools/guiskin/SkinPalette.h"

namespace {

using namespace SkinPalette;

// A one-pixel line round the picture, `inset` pixels in from its edge.
void Outline(Canvas& canvas, Rgba colour, int inset = 0) {
  // These are the exclusive right and bottom edges, not sizes: 16 pixels with inset 1 give 15, so
  // the line runs through columns 1 and 14.
  int w = canvas.Width() - inset, h = canvas.Height() - inset;
  canvas.FillRect(inset, inset, w, inset + 1, colour);
  canvas.FillRect(inset, h - 1, w, h, colour);
  canvas.FillRect(inset, inset, inset + 1, h, colour);
  canvas.FillRect(w - 1, inset, w, h, colour);
}

// Must run after the gradient and the outline, which would fill the corner pixels again.
void ClearCorners(Canvas& canvas, bool top, bool bottom) {
  int w = canvas.Width(), h = canvas.Height();
  if (top) {
    canvas.Set(0, 0, kClear);
    canvas.Set(w - 1, 0, kClear);
  }
  if (bottom) {
    canvas.Set(0, h - 1, kClear);
    canvas.Set(w - 1, h - 1, kClear);
  }
}

// The tip lies 0.6 s from the centre and the base 0.5 s on the other side. In a 16 x 16 arrow
// button the size is 7.2 and s is 3.6, so a left arrow has its tip at x 5.84 and its base at x
// 9.8.
void Triangle(Canvas& canvas, SkinPainter::Direction direction, float cx, float cy, float size, Rgba colour) {
  float s = size / 2;
  switch (direction) {
    case SkinPainter::Direction::Left:
      canvas.FillTriangle(cx - s * 0.6f, cy, cx + s * 0.5f, cy - s, cx + s * 0.5f, cy + s, colour);
      break;
    case SkinPainter::Direction::Right:
      canvas.FillTriangle(cx + s * 0.6f, cy, cx - s * 0.5f, cy - s, cx - s * 0.5f, cy + s, colour);
      break;
    case SkinPainter::Direction::Up:
      canvas.FillTriangle(cx, cy - s * 0.6f, cx - s, cy + s * 0.5f, cx + s, cy + s * 0.5f, colour);
      break;
    case SkinPainter::Direction::Down:
      canvas.FillTriangle(cx, cy + s * 0.6f, cx - s, cy - s * 0.5f, cx + s, cy - s * 0.5f, colour);
      break;
  }
}

// `half` is the arm length from the centre; both bars are two pixels thick. A 16-pixel SignBox
// passes 2, so the minus covers columns 6 to 9 of rows 7 and 8.
void Sign(Canvas& canvas, float cx, float cy, float half, bool plus, Rgba colour) {
  canvas.FillRect(int(cx - half), int(cy) - 1, int(cx + half), int(cy) + 1, colour);
  if (plus) canvas.FillRect(int(cx) - 1, int(cy - half), int(cx) + 1, int(cy + half), colour);
}

}  // namespace

SkinPaint SkinPainter::Flat(Rgba colour) {
  return [colour](Canvas& canvas) { canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), colour); };
}

SkinPaint SkinPainter::Frame(Rgba outer, Rgba inner) {
  return [outer, inner](Canvas& canvas) {
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), kClear);
    Outline(canvas, inner, 1);
    Outline(canvas, outer);
  };
}

SkinPaint SkinPainter::Bar(Rgba top, Rgba bottom, Rgba outline, bool rounded) {
  return [=](Canvas& canvas) {
    canvas.VerticalGradient(0, 0, canvas.Width(), canvas.Height(), top, bottom);
    Outline(canvas, outline);
    ClearCorners(canvas, rounded, rounded);
  };
}

SkinPaint SkinPainter::TopBar(Rgba top, Rgba bottom, Rgba outline) {
  return [=](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.VerticalGradient(0, 0, w, h, top, bottom);
    // Only three sides get a line; between the side lines the last row keeps the gradient's bottom
    // colour.
    canvas.FillRect(0, 0, w, 1, outline);
    canvas.FillRect(0, 0, 1, h, outline);
    canvas.FillRect(w - 1, 0, w, h, outline);
    ClearCorners(canvas, true, false);
  };
}

SkinPaint SkinPainter::ArrowButton(Direction direction, Rgba top, Rgba bottom) {
  return [=](Canvas& canvas) {
    Bar(top, bottom, kFrame, false)(canvas);
    Triangle(canvas, direction, canvas.Width() / 2.0f, canvas.Height() / 2.0f, canvas.Height() * 0.45f, kInk);
  };
}

SkinPaint SkinPainter::CheckBox(bool checked) {
  return [checked](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.FillRect(0, 0, w, h, kClear);
    canvas.VerticalGradient(1, 1, w - 1, h - 1, Rgba{236, 239, 245, 255}, kPaper);
    Outline(canvas, kFrame, 1);
    if (!checked) return;
    Rgba tick{30, 80, 170, 255};
    // The two strokes share their middle point, and their round ends close the joint.
    canvas.Stroke(w * 0.27f, h * 0.52f, w * 0.44f, h * 0.70f, 2.2f, tick);
    canvas.Stroke(w * 0.44f, h * 0.70f, w * 0.76f, h * 0.30f, 2.2f, tick);
  };
}

SkinPaint SkinPainter::SignBox(bool plus) {
  return [plus](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.FillRect(0, 0, w, h, kClear);
    canvas.VerticalGradient(3, 3, w - 3, h - 3, kPaper, kFaceBottom);
    Outline(canvas, kFrame, 3);
    Sign(canvas, w / 2.0f, h / 2.0f, w / 2.0f - 6, plus, kInk);
  };
}

SkinPaint SkinPainter::Header(bool expanded) {
  return [expanded](Canvas& canvas) {
    int h = canvas.Height();
    Bar(Rgba{226, 231, 241, 255}, Rgba{184, 193, 212, 255}, kFrame, true)(canvas);
    // The sign is a square as high as the bar, so it fits the 20-pixel first piece of the RollOut
    // heads. An expanded header shows the minus, hence the negation below.
    Canvas sign(h, h);
    SignBox(!expanded)(sign);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < h; ++x) {
        Rgba pixel = sign.At(x, y);
        // The margin round the box has alpha 0; copying it too would cut a clear hole into the
        // bar.
        if (pixel.a) canvas.Set(x, y, pixel);
      }
    }
  };
}

SkinPaint SkinPainter::Folder() {
  return [](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.FillRect(0, 0, w, h, kClear);
    Rgba edge{150, 110, 30, 255};
    canvas.FillRect(1, 3, w / 2, 5, edge);
    canvas.VerticalGradient(1, 5, w - 1, h - 2, Rgba{250, 214, 110, 255}, Rgba{226, 172, 60, 255});
    canvas.FillRect(1, 5, w - 1, 6, edge);
    canvas.FillRect(1, h - 3, w - 1, h - 2, edge);
    canvas.FillRect(1, 3, 2, h - 2, edge);
    canvas.FillRect(w - 2, 5, w - 1, h - 2, edge);
  };
}

SkinPaint SkinPainter::TabArrows(int pressed) {
  return [pressed](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    for (int half = 0; half < 2; ++half) {
      // Each half is drawn on its own canvas because ArrowButton shades and centres over a whole
      // canvas.
      Canvas button(w / 2, h);
      // 1 matches the left half and 2 the right; 0 matches neither. A pressed half has its darker
      // colour at the top.
      bool down = pressed == half + 1;
      Rgba top = down ? kPressedFace : kFaceTop, bottom = down ? kFaceTop : kFaceBottom;
      ArrowButton(half == 0 ? Direction::Left : Direction::Right, top, bottom)(button);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w / 2; ++x) canvas.Set(half * (w / 2) + x, y, button.At(x, y));
      }
    }
  };
}

SkinPaint SkinPainter::SliderThumb() {
  return [](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.FillRect(0, 0, w, h, kClear);
    canvas.VerticalGradient(0, 0, w, h, kFaceTop, Rgba{170, 182, 206, 255});
    Outline(canvas, Rgba{60, 76, 110, 255});
    ClearCorners(canvas, true, true);
    canvas.FillRect(w / 2 - 1, 4, w / 2 + 1, h - 4, Rgba{90, 104, 134, 255});
  };
}

SkinPaint SkinPainter::SliderMark() {
  return [](Canvas& canvas) {
    int w = canvas.Width(), h = canvas.Height();
    canvas.FillRect(0, 0, w, h, kClear);
    canvas.FillTriangle(w / 2.0f, h, 0, h * 0.45f, float(w), h * 0.45f, Rgba{200, 80, 40, 255});
    // The height is cut to whole rows: at 12 pixels, 5.4 becomes 5 rows, and the triangle's soft
    // upper edge starts in the next one.
    canvas.FillRect(0, 0, w, int(h * 0.45f), Rgba{200, 80, 40, 255});
  };
}
