/*
 * Draws a text with an optional image behind it, in a layout picked by flags. The setters only
 * store a flag or the image and Render reads them at the next draw, so their order among
 * themselves doesn't matter. ApplySkin clears them all and loads the colours, and DrawCaption does
 * the placing for both branches of Render.
 */
#include "gui/Static.h"

#include "gui/GuiSkin.h"

bool Static::CanFocus() { return false; }

bool Static::ApplySkin(GuiSkin* skin) {
  frameStyle = showImage = centreText = auxFlag = justify = false;
  image = TextureHandle();
  image.name[0] = '\0';
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  // A skin without metrics for this type still counts as applied; colours and offset keep their
  // earlier values.
  if (!metrics) return true;
  textColour = metrics->GetColor("text_color");
  frameTextColour = metrics->GetColor("frame_text_color");
  textOffsetX = metrics->GetFloat("Text_offset_x");
  return true;
}

const char* Static::GetTypeName() { return "Static"; }

void Static::Render(GuiSkin* skin) {
  if (frameStyle) {
    DrawCaption(skin, Tint(frameTextColour), true);
    return;
  }
  if (showImage) skin->DrawImage(GetClipRect(false), AbsRect(), Tint(), image, QuadDepth);
  DrawCaption(skin, Tint(textColour), showImage);
}

void Static::SetFrameStyle(bool flag) { frameStyle = flag; }
bool Static::GetFrameStyle() { return frameStyle; }
void Static::SetAuxFlag(bool flag) { auxFlag = flag; }
bool Static::GetAuxFlag() { return auxFlag; }
void Static::SetShowImage(bool flag) { showImage = flag; }
void Static::SetImage(TextureHandle newImage) { image = newImage; }
bool Static::GetShowImage() { return showImage; }
TextureHandle Static::GetImage() { return image; }
void Static::SetCenterText(bool flag) { centreText = flag; }
bool Static::GetCenterText() { return centreText; }
void Static::SetJustify(bool flag) { justify = flag; }
bool Static::GetJustify() { return justify; }

void Static::OnDoubleClick(float px, float py) {
  Report(kEventDoubleClick);
  BaseWidget::OnDoubleClick(px, py);
}

// Centred: in the box of one text line at the top. Otherwise at the top-left
// corner, or with `middle` at the vertical middle from textOffsetX.
void Static::DrawCaption(GuiSkin* skin, D3DCOLOR colour, bool middle) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  float size = skin->fontSize;
  // Centring wins over both middle and justify, so even a framed caption moves to the top line.
  if (centreText) {
    skin->DrawTextCentered(text, clip, GuiRect{rect.x, rect.y, w, size}, size, colour, QuadDepth);
  } else if (middle) {
    // With h 40 and size 16 the text starts 20 - 8 = 12 below the top, leaving 12 under it.
    skin->DrawText(text, clip, rect.x + textOffsetX, rect.y + h / 2.0f - size / 2.0f, size, colour, justify,
                   QuadDepth);
  } else {
    skin->DrawText(text, clip, rect.x, rect.y, size, colour, justify, QuadDepth);
  }
}
