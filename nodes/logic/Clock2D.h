// A flat clock over the finished frame: a backdrop picture over the centred
// 4:3 share of the screen, a second picture mirrored into the side bars of
// wider screens, and the hour, minute and second hand pictures turned about
// their centres at the local time.
#pragma once

#include "engine/render/TextureHandle.h"
#include "nodes/logic/WidgetQuad.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class Clock2D : public SceneNode {
 public:
  static constexpr int RenderLevel = 25;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void OpenPanel(int show) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  // The share of the screen's width that a 4:3 picture of full height covers.
  static float FourByThreeShare();

  float pos_x = 0.5f;
  float pos_y = 0.5f;
  float Size = 0.25f;
  FileParam Back_Tex = {{}, {}, "*.*"};
  FileParam Tiled_Back_Tex = {{}, {}, "*.*"};
  FileParam Sec_Tex = {{}, {}, "*.*"};
  FileParam Min_Tex = {{}, {}, "*.*"};
  FileParam Hour_Tex = {{}, {}, "*.*"};
  WidgetQuad quad;
  TextureHandle tiledBackdrop;
  TextureHandle backdrop;
  TextureHandle secondHand;
  TextureHandle minuteHand;
  TextureHandle hourHand;

 private:
  void DrawBackdrop(float share) const;
};
