// The single list of full-screen effect chains. Node types declare a named
// chain (its passes and float parameters), switch it on and off and keep its
// parameters up to date; once a frame the scene's render walk runs Apply,
// which takes a copy of the back buffer and runs every enabled chain over it,
// ping-ponging between off-screen targets of fixed sizes (whatever the
// display mode) and drawing each chain's last pass back onto the screen. The
// chain "DOF" then blends its blurred image in through depth slices between
// the focal planes.
#pragma once

#include "engine/assets/EffectHandle.h"
#include "engine/assets/PostEffect.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/ViewportRect.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "engine/assets/PostStage.h"

class PostEffectRegistry final : public PostStage {
 public:
  static constexpr int MaxChains = 100;
  static constexpr int FullWidth = 1024;
  static constexpr int FullHeight = 768;
  static constexpr int SmallWidth = 200;
  static constexpr int SmallHeight = 120;

  // The render targets, by their place in `targets`.
  enum Target {
    FirstInput = 0,   // the image a chain after the frame's first one reads
    SceneTarget = 1,  // this frame's copy of the back buffer
    FullPing = 2,
    FullPong = 3,
    SmallPing = 4,
    SmallPong = 5,
    CaptureTarget = 6,
    TargetCount = 7
  };

  PostEffectRegistry() = default;
  PostEffectRegistry(const PostEffectRegistry&) = delete;
  PostEffectRegistry& operator=(const PostEffectRegistry&) = delete;

  // Once at device start-up, after the content managers: the targets, the
  // depth surface and the screen quad; no chains yet.
  void CreateTargets();

  // ---- Declaring chains (a chain's declaration ends with EndEffect) -------
  // Names compare without regard to letter case. An existing chain becomes
  // current with its passes and parameters emptied; a new name is appended.
  void Register(const char* name, int tag);
  void AddPass(const char* name);
  void AddParam(const char* name, float value);
  void EndEffect() {}

  // ---- Driving chains -------------------------------------------------------
  // Every parameter of that name in the first chain of that name, which
  // becomes current.
  void SetParam(const char* chain, const char* parameter, float value);
  // Every chain of that name.
  void SetTag(const char* chain, int tag);
  void SetEnabled(const char* chain, unsigned char enabled);

  // ---- The frame's post stage ---------------------------------------------
  bool IsCaptureEnabled() override { return captureEnabled != 0; }
  // Renders into the capture target (cleared to white, depth 1) and back.
  void BeginCapture() override;
  void EndCapture() override;
  // Nothing on a device without vertex shaders 2.0.
  void Apply() override;

  // The texture index of this frame's back-buffer copy (-1 before the
  // targets exist); the camera cross-fade takes its last image from it.
  int SceneTargetIndex() const { return targets[SceneTarget].index; }

  // The depth-buffer value of a view distance under the projection, kept
  // within 0..1.
  static float ProjectedDepth(const D3DXMATRIX& projection, float distance);
  // Slice s (0..6) of the far blend and s (0..4) of the near blend: its
  // "alpha" and the depth of its quad, with the focal planes front and far.
  static void FarSlice(const D3DXMATRIX& projection, float front, float far, int s, float* alpha, float* z);
  static void NearSlice(const D3DXMATRIX& projection, float front, int s, float* alpha, float* z);

  // ---- State ------------------------------------------------------------------
  TextureHandle targets[TargetCount];
  TextureHandle depthSurface;
  // The 4-vertex screen quad, -1 until created.
  int screenQuad = -1;
  // The chain the last Register or SetParam named, -1 = none.
  int current = -1;
  ViewportRect savedViewport = {0, 0, 0, 0};
  int chainCount = 0;
  PostEffect chains[MaxChains];
  // Would draw the depth-only capture pass; nothing sets it.
  unsigned char captureEnabled = 0;

 private:
  // Where a chain's pass walk stands: targets by their place in `targets`.
  struct PassWalk {
    int source;
    int next;
    bool small;
    int toggle;
    float texelX;
    float texelY;
    bool pushed;
  };

  PostEffect* Current();
  void RunChain(PostEffect& chain, bool firstThisFrame);
  void RunTechniquePass(const PostEffect& chain, int pass, const EffectHandle& effect, PassWalk& walk);
  void DownFilter(PassWalk& walk);
  void UpFilter(PassWalk& walk);
  void RenderInto(int target, bool small);
  void ReturnToScreen(PassWalk& walk);
  void WriteQuad(bool small, float z);
  void DrawTechnique(const EffectHandle& effect, const char* technique, int source);
  void DrawDepthSlices(const EffectHandle& effect, const PassWalk& walk);
};

extern PostEffectRegistry g_PostEffectRegistry;

// The view distances of the near and far focal planes that the depth slices
// read; the depth-of-field node and the key-framed camera shots write them
// every frame.
extern float g_FrontFocal;
extern float g_FarFocal;
