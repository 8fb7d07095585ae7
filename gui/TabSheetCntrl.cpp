/*
 * Keeps a row of tab heads and their pages in step. ApplySkin reads the elements and the head
 * row's height and goes back to the first page; SetWidth then works out how many heads fit. A
 * press goes through PressHeadRow, which changes firstVisible or selected, and Render draws what
 * these two say. While a press is held, pressed and the mouse capture go together, and OnLButtonUp
 * ends both.
 */
#include "gui/TabSheetCntrl.h"

#include <algorithm>

#include "gui/GuiSkin.h"
#include "platform/system/FloatToInteger.h"

namespace {

const float kHeadWidth = 80.0f;
const float kTextSize = 16.0f;
const int kFirstVisibleCount = 2;

}  // namespace

bool TabSheetCntrl::CanFocus() { return false; }

bool TabSheetCntrl::ApplySkin(GuiSkin* skin) {
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  if (!metrics) return false;
  normalColour = metrics->GetColor("normal_color");
  selColour = metrics->GetColor("sel_color");
  offsetX = metrics->GetFloat("Offset_x");
  offsetY = metrics->GetFloat("Offset_y");
  back = metrics->FindElement("TabSheet_Back");
  border = metrics->FindElement("TabSheet_Border");
  head = metrics->FindElement("TabSheet_Head");
  headSel = metrics->FindElement("TabSheet_HeadSel");
  arrows = metrics->FindElement("TabSheet_Arrows");
  arrowsLeft = metrics->FindElement("TabSheet_ArrowsLft");
  arrowsRight = metrics->FindElement("TabSheet_ArrowsRgt");
  if (arrows && !arrows->sprites.empty()) {
    headHeight = arrows->sprites[0].h;
    arrowsWidth = arrows->sprites[0].w;
  }
  if (back) {
    // These margins come from the back element alone, so the head row is added to the top one and
    // pages begin below the heads. headHeight must be read before this.
    SetMarginsFrom(back);
    marginTop += headHeight;
  }
  arrowState = kArrowsIdle;
  firstVisible = selected = 0;
  pressed = false;
  headWidth = kHeadWidth;
  textSize = kTextSize;
  visibleCount = kFirstVisibleCount;
  return true;
}

const char* TabSheetCntrl::GetTypeName() { return "TabSheetCntrl"; }

void TabSheetCntrl::SetWidth(float newW) {
  w = newW;
  // Whole heads only: 250 wide with heads of 80 gives 3.125, so 3.
  visibleCount = TruncateToInteger(w / headWidth);
  for (BaseWidget* page : children) page->SetWidth(w - marginLeft - marginRight);
}

void TabSheetCntrl::SetHeight(float newH) {
  h = newH;
  for (BaseWidget* page : children) page->SetHeight(h - marginTop - marginBottom);
}

void TabSheetCntrl::SetSize(float newW, float newH) {
  SetWidth(newW);
  SetHeight(newH);
}

bool TabSheetCntrl::AddChild(BaseWidget* widget) {
  widget->SetParent(this);
  children.push_back(widget);
  ShowSelectedPage();
  return true;
}

void TabSheetCntrl::Render(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  // offsetY pulls the top edge up into the head row and leaves the bottom in place: with
  // headHeight 20, offsetY 2 and h 200 the frame starts at 18 and is 182 high.
  GuiRect pageFrame{rect.x, rect.y + headHeight - offsetY, w, h - headHeight + offsetY};
  skin->DrawElement(back, clip, pageFrame, Tint(), QuadDepth);
  skin->DrawElement(border, clip, pageFrame, Tint(), QuadDepth);
  for (int i = 0; i < visibleCount; ++i) {
    int page = i + firstVisible;
    if (page < 0 || page >= PageCount()) continue;
    float headX = rect.x + i * headWidth;
    bool isSelected = page == selected;
    skin->DrawElement(isSelected ? headSel : head, clip, GuiRect{headX, rect.y, headWidth, headHeight},
                      Tint(), QuadDepth);
    skin->DrawText(children[page]->GetText(), clip, headX + offsetX, rect.y + (headHeight - textSize) / 2.0f,
                   textSize, Tint(isSelected ? selColour : normalColour), false, QuadDepth);
  }
  if (PageCount() <= visibleCount) return;
  const SkinElement* pair = arrowState == kLeftArrowPressed    ? arrowsLeft
                            : arrowState == kRightArrowPressed ? arrowsRight
                                                               : arrows;
  skin->DrawElement(pair, clip, GuiRect{rect.x + w - arrowsWidth, rect.y, arrowsWidth, headHeight}, Tint(),
                    QuadDepth);
}

void TabSheetCntrl::OnLButtonDown(float px, float py) {
  if (PressHeadRow(px, py)) SetCapture(this);
  BaseWidget::OnLButtonDown(px, py);
}

void TabSheetCntrl::OnLButtonUp(float px, float py) {
  // Only PressHeadRow sets this, so the release after a press elsewhere in the control leaves the
  // capture alone.
  if (pressed) {
    pressed = false;
    arrowState = kArrowsIdle;
    ReleaseCapture(this);
  }
  BaseWidget::OnLButtonUp(px, py);
}

int TabSheetCntrl::PageCount() const { return static_cast<int>(children.size()); }

void TabSheetCntrl::ShowSelectedPage() {
  for (int i = 0; i < PageCount(); ++i) {
    if (i == selected) {
      children[i]->Show();
    } else {
      children[i]->Hide();
    }
  }
}

// Tested in order: the left arrow, the right arrow, the heads.
bool TabSheetCntrl::PressHeadRow(float px, float py) {
  GuiRect rect = AbsRect();
  float right = rect.x + w;
  if (py <= rect.y || py >= rect.y + headHeight) return false;
  // The arrows win over a head beneath them: at width 250 with arrows 32 wide, a press at 230 lies
  // on the third head (160 to 240) but scrolls left.
  if (right - arrowsWidth < px && px < right - arrowsWidth / 2.0f) {
    arrowState = kLeftArrowPressed;
    firstVisible = std::max(firstVisible - 1, 0);
  } else if (right - arrowsWidth / 2.0f < px && px < right) {
    arrowState = kRightArrowPressed;
    // The last full view limits the scroll: 5 pages with 3 heads stop at 2. With 2 pages the inner
    // value is -1, which the outer max lifts to 0.
    firstVisible = std::max(std::min(firstVisible + 1, PageCount() - visibleCount), 0);
  } else if (rect.x < px && px < rect.x + visibleCount * headWidth) {
    // A press 170 from the left with heads of 80 hits slot 2; with firstVisible 1 that is page 3.
    // An empty slot after the last page selects the last page.
    selected = std::min(TruncateToInteger((px - rect.x) / headWidth) + firstVisible, PageCount() - 1);
    ShowSelectedPage();
  } else {
    return false;
  }
  pressed = true;
  return true;
}
