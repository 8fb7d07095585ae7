// Copies a rectangle of a 2D texture level into a rectangle of the bound
// draw framebuffer, scaled with point or bilinear sampling as a framebuffer
// blit would, but through a program of ours: drivers keep the machine code
// of programs like ours across runs, while a software rasteriser builds its
// own blit code anew in every process (most of a start-up's first frame).
// Needs the device's context current.
#pragma once

#include "platform/d3d9/D3D9.h"

// The raster state under which a draw writes every pixel it covers as its
// program gives it: no blending, tests, culling, clipping or masks.
void SetPlainRasterState();

class BlitProgram {
 public:
  struct Source {
    unsigned texture;           // a 2D texture
    UINT level, width, height;  // the level and its size
  };

  BlitProgram() = default;
  ~BlitProgram();
  BlitProgram(const BlitProgram&) = delete;
  BlitProgram& operator=(const BlitProgram&) = delete;

  // `from` in texels of the level, `to` in pixels of the framebuffer, both
  // with the first row on top. A window's framebuffer (`windowHeight` above
  // 0) keeps its first row at the bottom. The program is built at the first
  // copy; one that does not link is logged once and copies nothing.
  void Draw(const Source& source, const RECT& from, const RECT& to, bool linear, int windowHeight = 0);

 private:
  bool Build();

  unsigned program_ = 0, vertexArray_ = 0, samplers_[2] = {};
  bool failed_ = false;
  int sourceOrigin_ = -1, destOrigin_ = -1, scale_ = -1, levelSize_ = -1, level_ = -1;
};
