// A counter of the days left until a day of the year (type key "X Day"): a
// backdrop picture in the bottom-left corner with up to three digits cut
// from a strip of the digits 0 to 9, over the finished frame.
#pragma once

#include "engine/render/TextureHandle.h"
#include "nodes/logic/WidgetQuad.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class XDay : public SceneNode {
 public:
  static constexpr int RenderLevel = 25;
  static constexpr int MostDays = 999;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void OpenPanel(int show) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // Digit k of the strip at place i (0, 1, 2 from the left) over the backdrop.
  void DrawDigit(int place, int digit) const;

  // The calendar days from today (a "MM/DD/YY" date) to the next day and
  // month of the target on or after it, today counting 0; an impossible
  // date such as 31 April counts as the C library normalises it (1 May).
  // Kept to 0..999.
  static int DaysLeft(const char* today, int targetDay, int targetMonth);
  // The digits drawn for a count: hundreds unless 0, tens from 10 on, ones
  // always, at places 0, 1 and 2; -1 where none is drawn.
  static void DigitsOf(int count, int digits[3]);

  FileParam BackTexture = {{}, {}, "*.*"};
  FileParam DigitTexture = {{}, {}, "*.*"};
  // Saved and edited; nothing draws it.
  FileParam XDayTexture = {{}, {}, "*.*"};
  float Width = 200.0f;
  float Height = 100.0f;
  float DigitX = 10.0f;
  float DigitY = 10.0f;
  float DigitHeight = 50.0f;
  float DigitWidth = 50.0f;
  int day = 1;
  int month = 1;
  TextureHandle backdrop;
  TextureHandle digitStrip;
  WidgetQuad quad;
};
