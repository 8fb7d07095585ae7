// Presentation: the back buffer goes through the gamma ramp into the front
// image (what tests read back), which is then scaled into the window. The
// ramp therefore touches only the device's own output; an identity ramp is
// a plain copy.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"

class BlitProgram;

class PresentPass {
 public:
  PresentPass() = default;
  ~PresentPass();
  PresentPass(const PresentPass&) = delete;
  PresentPass& operator=(const PresentPass&) = delete;

  bool Init();
  void Resize(UINT width, UINT height);
  void SetRamp(const D3DGAMMARAMP& ramp);
  // Runs the gamma pass from the back buffer texture into the front image.
  void Run(unsigned backBuffer);
  // Copies the front image (source rectangle of it, null for all) into the
  // current window's framebuffer at the destination rectangle (null for all
  // of it), scaled with bilinear filtering.
  void Show(BlitProgram& blit, const RECT* source, const RECT* dest, int windowWidth, int windowHeight);
  // The front image as A8R8G8B8 rows, top first.
  void Read(std::vector<uint8_t>* bytes);
  UINT Width() const { return width_; }
  UINT Height() const { return height_; }

 private:
  unsigned program_ = 0, copyProgram_ = 0, vertexArray_ = 0, rampTexture_ = 0;
  bool identity_ = false;
  unsigned frontTexture_ = 0, frontFramebuffer_ = 0;
  UINT width_ = 0, height_ = 0;
};
