// The draw benchmarks' raw OpenGL baseline: the quad grid's vertices in a
// buffer of its own, one program, and a colour and depth framebuffer of the
// benchmark's size, in the device's context.
#pragma once

#include "bench/QuadGrid.h"

class RawGlQuads {
 public:
  // Shaders read the position at location 0 and the colour at 4.
  bool Build(const QuadGrid& grid, const char* vertexShader, const char* fragmentShader, UINT size);
  // Binds the framebuffer, clears it and binds the program and vertices,
  // with a less-or-equal depth test.
  void BeginFrame() const;
  int Uniform(const char* name) const;

  unsigned program = 0;

 private:
  unsigned vertexArray_ = 0, buffer_ = 0, framebuffer_ = 0, color_ = 0, depth_ = 0;
  UINT size_ = 0;
};
