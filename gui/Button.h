// The push and toggle button: four styles, 0 a text push button, 1 an image
// push button, 2 a text toggle and 3 an image toggle (the toggle state is
// the checked value). Text styles draw one of five skin elements and a
// caption; image styles draw one quarter of a strip of four states stacked
// top to bottom: normal, covered, pressed or checked, disabled.
//
// Events: 1 and 2 for a left press and release, 3 and 4 for the right
// button; the button holds the capture while pressed, so the release
// reaches it wherever it happens. A focused button (only style 0 takes the
// focus) reports 5, 6 and 7 for Enter, Left and Right, and moves the focus
// among its siblings on Down and Up.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class Button : public BaseWidget {
 public:
  enum ButtonStyle : int { kTextPush = 0, kImagePush = 1, kTextToggle = 2, kImageToggle = 3 };

  bool CanFocus() override;
  // Style and centring go back to 0: they are set after skinning.
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void SetImage(TextureHandle newImage) override;
  TextureHandle GetImage() override;
  void SetStyle(int newStyle) override;
  int GetStyle() override;
  void SetCenterText(bool flag) override;
  bool GetCenterText() override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  void OnRButtonDown(float px, float py) override;
  void OnRButtonUp(float px, float py) override;
  void OnKeyInput() override;

  Color4 textColour;
  const SkinElement* normalElement = nullptr;
  const SkinElement* disabledElement = nullptr;
  Color4 disabledTextColour;
  const SkinElement* pushedElement = nullptr;
  Color4 pushedTextColour;
  const SkinElement* activeElement = nullptr;
  Color4 activeTextColour;
  const SkinElement* coveredElement = nullptr;
  Color4 coveredTextColour;
  float textOffsetX = 0.0f;
  bool pushed = false;
  bool centreText = false;
  int buttonStyle = kTextPush;
  TextureHandle image;

 private:
  struct Look {
    const SkinElement* element;
    const Color4* textColour;
  };
  // The element and caption colour of the text styles for the present state.
  Look PushLook() const;
  Look ToggleLook() const;
  // The image strip's quarter for the present state; false draws nothing.
  bool ImageQuarter(float& v1, float& v2) const;
  void DrawCaption(GuiSkin* skin, const Look& look);
};
