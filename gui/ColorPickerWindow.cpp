/*
 * Lets the user choose a colour from a hue and saturation palette, a lightness bar and an alpha
 * bar. Hue, Saturation and Lightness are what the mouse changes; HslToRgb must follow each change,
 * because the number fields, the bars and the swatch read Red, Green and Blue. A press sets
 * DragMode, mouse moves then keep feeding the same control, and the release clears it. PlaceParts
 * moves the arrows and the pointer to match the values.
 */
#include "gui/ColorPickerWindow.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Color4.h"
#include "gui/GuiSkin.h"
#include "gui/HslColour.h"
#include "platform/system/FloatToInteger.h"

namespace {

const float kPickerWidth = 460.0f;
const float kPickerHeight = 333.0f;

// Each row gives kind, id, x, y, width, height and the caption or image path. The ids must match
// the strings given to PartById below. The positions of the pointer and the two arrows are only
// starting values, since PlaceParts sets them again.
const DialogWindow::Part kParts[] = {
    {DialogWindow::PartKind::kImage, "IDD_CPKR_PALLETE", 10, 10, 256, 256, "Data/GUI/Pallete.jpg"},
    {DialogWindow::PartKind::kImage, "IDD_CPKR_POINTER", 20, 20, 16, 16, "Data/GUI/Pointer.tga"},
    {DialogWindow::PartKind::kSwatch, "IDD_CPKR_COLOR", 360, 10, 70, 70, ""},
    {DialogWindow::PartKind::kImage, "IDD_CPKR_COLORARROW", 20, 20, 16, 16, "Data/GUI/ColorArrow.tga"},
    {DialogWindow::PartKind::kImage, "IDD_CPKR_ALPHAARROW", 20, 20, 16, 16, "Data/GUI/ColorArrow.tga"},
    {DialogWindow::PartKind::kLabel, "", 360, 90, 26, 26, "R"},
    {DialogWindow::PartKind::kLabel, "", 360, 120, 26, 26, "G"},
    {DialogWindow::PartKind::kLabel, "", 360, 150, 26, 26, "B"},
    {DialogWindow::PartKind::kLabel, "", 360, 180, 26, 26, "A"},
    {DialogWindow::PartKind::kField, "IDD_CPKR_R", 380, 87, 50, 26, "0"},
    {DialogWindow::PartKind::kField, "IDD_CPKR_G", 380, 117, 50, 26, "0"},
    {DialogWindow::PartKind::kField, "IDD_CPKR_B", 380, 147, 50, 26, "0"},
    {DialogWindow::PartKind::kField, "IDD_CPKR_A", 380, 177, 50, 26, "0"},
    {DialogWindow::PartKind::kButton, "IDD_CPKR_OK", 360, 210, 70, 26, "Ok"},
    {DialogWindow::PartKind::kButton, "IDD_CPKR_CANCEL", 360, 240, 70, 26, "Cancel"},
};

// The bars in the client area: the lightness bar from (280, 10) and the
// alpha bar 40 to its right, each 16 wide and 256 high; a press counts 32
// wide from each, taking in its arrow.
const float kBarsX = 280.0f;
const float kBarsY = 10.0f;
const float kBarWidth = 16.0f;
const float kBarLength = 256.0f;
// The lightness bar takes presses from 280 to 312 and the alpha bar from 320 to 352, so the two
// ranges do not overlap.
const float kBarReach = 32.0f;
const float kAlphaBarOffset = 40.0f;
// The arrows right of the bars, their tips at the value.
const float kLightnessArrowX = 296.0f;
const float kAlphaArrowX = 336.0f;
// The arrows are 16 high, so a top of 2 puts their middle at 10, level with the top of the bars.
const float kArrowTop = 2.0f;

const D3DCOLOR kWhite = 0xFFFFFFFF;
const D3DCOLOR kBlack = 0xFF000000;

float Clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

}  // namespace

// Sets the lightness to the middle and ends a drag, but leaves the hue, saturation, alpha and RGB
// values as they are.
bool ColorPickerWindow::ApplySkin(GuiSkin* skin) {
  SkinDialog(skin, kPickerWidth, kPickerHeight, kParts, sizeof kParts / sizeof kParts[0]);
  SetText("Select color");
  Lightness = 0.5f;
  DragMode = kNoDrag;
  return true;
}

void ColorPickerWindow::Render(GuiSkin* skin) {
  ShowFieldValues();
  RenderFrame(skin);
  RenderBars(skin);
  RenderTitle(skin, "Select Color");
  PlaceParts();
}

// The control is chosen by DragMode and not by where the mouse is, so a drag goes on outside its
// control, with the position clamped to its range. With no drag, or when the palette cannot be
// found, the move goes to Window.
void ColorPickerWindow::OnMouseMove(float px, float py) {
  GuiRect palette;
  if (DragMode == kPaletteDrag && PaletteRect(palette)) {
    PickOnPalette(palette, std::min(std::max(px, palette.x), palette.x + palette.w),
                  std::min(std::max(py, palette.y), palette.y + palette.h));
  } else if (DragMode == kLightnessDrag) {
    // Clamped because the mouse can leave the bar during a drag: 64 above its top would give 1.25.
    Lightness = Clamp01(BarValue(py));
    HslToRgb();
  } else if (DragMode == kAlphaDrag) {
    Alpha = Clamp01(BarValue(py));
  } else {
    Window::OnMouseMove(px, py);
    return;
  }
  PlaceParts();
}

// The palette is tested first, then the two bars. A press that hits none of them goes to Window;
// one that hits goes straight to BaseWidget, past Window's own handling.
void ColorPickerWindow::OnLButtonDown(float px, float py) {
  GuiRect palette, rect = AbsRect();
  float barX = rect.x + marginLeft + kBarsX, barY = rect.y + marginTop + kBarsY;
  // Both ends are excluded, so BarValue lies between 0 and 1 for a press and needs no clamp.
  bool onBarHeight = barY < py && py < barY + kBarLength;
  if (PaletteRect(palette) && palette.x < px && px < palette.x + palette.w && palette.y < py &&
      py < palette.y + palette.h) {
    PickOnPalette(palette, px, py);
    DragMode = kPaletteDrag;
  } else if (onBarHeight && barX < px && px < barX + kBarReach) {
    Lightness = BarValue(py);
    HslToRgb();
    DragMode = kLightnessDrag;
  } else if (onBarHeight && barX + kAlphaBarOffset < px && px < barX + kAlphaBarOffset + kBarReach) {
    Alpha = BarValue(py);
    DragMode = kAlphaDrag;
  } else {
    Window::OnLButtonDown(px, py);
    return;
  }
  PlaceParts();
  BaseWidget::OnLButtonDown(px, py);
}

// Ends the drag wherever the release happens.
void ColorPickerWindow::OnLButtonUp(float px, float py) {
  DragMode = kNoDrag;
  Window::OnLButtonUp(px, py);
}

void ColorPickerWindow::HslToRgb() {
  // The leading :: selects the free function, which the member of the same name would otherwise
  // hide.
  RgbColour rgb = ::HslToRgb(HslColour{Hue, Saturation, Lightness});
  Red = rgb.red;
  Green = rgb.green;
  Blue = rgb.blue;
}

void ColorPickerWindow::RgbToHsl() {
  HslColour hsl = ::RgbToHsl(RgbColour{Red, Green, Blue});
  Hue = hsl.hue;
  Saturation = hsl.saturation;
  Lightness = hsl.lightness;
  // Converts straight back, so that Red, Green and Blue hold what the HSL values give, as they do
  // after a pick with the mouse.
  HslToRgb();
}

// False for a missing or empty palette, which keeps PickOnPalette from dividing by zero.
bool ColorPickerWindow::PaletteRect(GuiRect& rect) {
  BaseWidget* palette = PartById("IDD_CPKR_PALLETE");
  if (!palette) return false;
  palette->GetAbsPos(rect.x, rect.y);
  rect.w = palette->GetWidth();
  rect.h = palette->GetHeight();
  return rect.w > 0.0f && rect.h > 0.0f;
}

// Hue runs from 0 at the left to 1 at the right, saturation from 1 at the top to 0 at the bottom.
// On a 256 by 256 palette a point 64 right and 64 down gives hue 0.25 and saturation 0.75.
// Lightness stays as it was.
void ColorPickerWindow::PickOnPalette(const GuiRect& palette, float px, float py) {
  Hue = (px - palette.x) / palette.w;
  Saturation = 1.0f - (py - palette.y) / palette.h;
  HslToRgb();
}

// 1 at the top of the bar and 0 at the bottom: 64 below the top gives 1 - 64 / 256 = 0.75. The
// result is not clamped.
float ColorPickerWindow::BarValue(float py) {
  float top = 0.0f, unused = 0.0f;
  GetAbsPos(unused, top);
  return 1.0f - (py - (top + marginTop + kBarsY)) / kBarLength;
}

void ColorPickerWindow::ShowFieldValues() {
  const char* const fields[] = {"IDD_CPKR_R", "IDD_CPKR_G", "IDD_CPKR_B", "IDD_CPKR_A"};
  const float values[] = {Red, Green, Blue, Alpha};
  for (int i = 0; i < 4; ++i) {
    BaseWidget* field = PartById(fields[i]);
    // The field with the focus is skipped, since rewriting it on every render would overwrite what
    // the user is typing.
    if (!field || field->IsFocused()) continue;
    char number[16];
    snprintf(number, sizeof number, "%i", TruncateToInteger(values[i] * 255.0f));
    field->SetText(number);
  }
}

void ColorPickerWindow::RenderBars(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  float barX = rect.x + marginLeft + kBarsX, barY = rect.y + marginTop + kBarsY, half = kBarLength / 2.0f;
  // Alpha is fixed at 1 so that a transparent choice does not fade the lightness bar.
  D3DCOLOR colour = Color4(Red, Green, Blue, 1.0f).ToArgbClamped(1.0f);
  TextureHandle untextured;
  // Two quads, because the bar passes through three colours: white, the present colour at the
  // middle, then black.
  skin->DrawImageRegion(clip, GuiRect{barX, barY, kBarWidth, half}, kWhite, kWhite, colour, colour,
                        untextured, 0.0f, 0.0f, 1.0f, 1.0f, QuadDepth);
  skin->DrawImageRegion(clip, GuiRect{barX, barY + half, kBarWidth, half}, colour, colour, kBlack, kBlack,
                        untextured, 0.0f, 0.0f, 1.0f, 1.0f, QuadDepth);
  skin->DrawImageRegion(clip, GuiRect{barX + kAlphaBarOffset, barY, kBarWidth, kBarLength}, kWhite, kWhite,
                        kBlack, kBlack, untextured, 0.0f, 0.0f, 1.0f, 1.0f, QuadDepth);
}

// The pointer sits on the palette at the colour chosen, so it is placed
// with the palette's own offset.
void ColorPickerWindow::PlaceParts() {
  if (BaseWidget* arrow = PartById("IDD_CPKR_COLORARROW")) {
    // The reverse of BarValue: a lightness of 0.75 puts the arrow's top at 0.25 x 256 + 2 = 66, so
    // its middle is 64 below the bar's top.
    arrow->SetPos(kLightnessArrowX, (1.0f - Lightness) * kBarLength + kArrowTop);
  }
  if (BaseWidget* arrow = PartById("IDD_CPKR_ALPHAARROW")) {
    arrow->SetPos(kAlphaArrowX, (1.0f - Alpha) * kBarLength + kArrowTop);
  }
  BaseWidget* palette = PartById("IDD_CPKR_PALLETE");
  BaseWidget* pointer = PartById("IDD_CPKR_POINTER");
  if (palette && pointer) {
    // Half the pointer's size is taken off so that its middle marks the colour. With the palette
    // at 10 and 256 wide, hue 0.25 puts the 16 wide pointer at 10 + 64 - 8 = 66.
    pointer->SetPos(
        palette->GetX() + Hue * palette->GetWidth() - pointer->GetWidth() / 2.0f,
        palette->GetY() + (1.0f - Saturation) * palette->GetHeight() - pointer->GetHeight() / 2.0f);
  }
  // The swatch shows the colour opaque, whatever Alpha is.
  if (BaseWidget* swatch = PartById("IDD_CPKR_COLOR")) swatch->SetColor(Red, Green, Blue, 1.0f);
}
