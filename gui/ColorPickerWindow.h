// The colour chooser of the GUI ("IDD_ColorPicker"), a modal dialog the root
// builds once and opens for a caller's colour (GuiRoot::OpenColorPicker): a
// hue and saturation palette with a pointer on the chosen colour, a
// lightness bar and an alpha bar with their arrows, a swatch of the colour,
// the fields R, G, B and A (0..255) and Ok and Cancel.
//
// A press on the palette or a bar starts a drag that sets the colour and
// stays clamped to what it started on; a press anywhere else is the
// window's own, so its title bar drags it. The fields show the colour every
// frame, except the one being edited.
#pragma once

#include "gui/DialogWindow.h"

class ColorPickerWindow : public DialogWindow {
 public:
  enum DragTarget : int { kNoDrag = 0, kPaletteDrag = 1, kLightnessDrag = 2, kAlphaDrag = 3 };

  bool ApplySkin(GuiSkin* skin) override;
  void Render(GuiSkin* skin) override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  // Red, Green and Blue from Hue, Saturation and Lightness.
  virtual void HslToRgb();
  // Hue, Saturation and Lightness from Red, Green and Blue, then HslToRgb.
  virtual void RgbToHsl();

  // All 0..1; a hue of 1 is one turn.
  float Lightness = 0.5f;
  float Hue = 0.0f;
  float Saturation = 0.0f;
  float Red = 0.0f, Green = 0.0f, Blue = 0.0f;
  float Alpha = 0.0f;
  int DragMode = kNoDrag;

 private:
  // The palette's absolute rectangle; none before skinning.
  bool PaletteRect(GuiRect& rect);
  // Hue and saturation from a point on the palette, the pointer on it.
  void PickOnPalette(const GuiRect& palette, float px, float py);
  // A bar's value at the height: 1 at its top, 0 at its bottom.
  float BarValue(float py);
  void ShowFieldValues();
  void RenderBars(GuiSkin* skin);
  // The arrows at the lightness and alpha, the pointer at the hue and
  // saturation, the swatch in the colour.
  void PlaceParts();
};
