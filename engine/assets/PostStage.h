// The post-effect stage that the scene's frame walk runs once per frame,
// before the first render-queue level above 24 (after the last level when
// none is above 24). The post-effect registry plugs in here.
#pragma once

class PostStage {
 public:
  // Whether the depth-only capture pass of level -24 runs first.
  virtual bool IsCaptureEnabled() = 0;
  // Around the capture pass: render into the capture target and back.
  virtual void BeginCapture() = 0;
  virtual void EndCapture() = 0;
  // The post-effect chain over the finished frame, on a device that offers
  // vertex shaders 2.0 (the stage makes that test).
  virtual void Apply() = 0;

 protected:
  ~PostStage() = default;
};
