// Paints the quadrants of the X server's root window in four colours and
// keeps its connection open, so the server keeps what was drawn.
#pragma once

struct _XDisplay;

class PaintedRoot {
 public:
  static constexpr unsigned long Colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

  PaintedRoot();
  ~PaintedRoot();
  bool Ready() const { return display_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  _XDisplay* display_;
  int width_ = 0, height_ = 0;
};
