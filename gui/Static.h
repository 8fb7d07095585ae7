// The label of the GUI: a text, left-aligned, centred or spread to the full
// width, optionally over an image (a colour swatch is a static with an image
// that did not load). The frame style centres the text vertically in the
// frame text colour and draws no image. Options and image are set after
// skinning. Reports 12 on a double click.
#pragma once

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "gui/BaseWidget.h"

class Static : public BaseWidget {
 public:
  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void SetFrameStyle(bool flag) override;
  bool GetFrameStyle() override;
  void SetAuxFlag(bool flag) override;
  bool GetAuxFlag() override;
  void SetShowImage(bool flag) override;
  void SetImage(TextureHandle newImage) override;
  bool GetShowImage() override;
  TextureHandle GetImage() override;
  void SetCenterText(bool flag) override;
  bool GetCenterText() override;
  void SetJustify(bool flag) override;
  bool GetJustify() override;
  void OnDoubleClick(float px, float py) override;

  Color4 textColour;
  Color4 frameTextColour;
  float textOffsetX = 0.0f;
  bool frameStyle = false;
  bool showImage = false;
  bool centreText = false;
  // Kept and answered; nothing reads it.
  bool auxFlag = false;
  bool justify = false;
  TextureHandle image;

 private:
  void DrawCaption(GuiSkin* skin, D3DCOLOR colour, bool middle);
};
