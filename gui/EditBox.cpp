/*
 * Edits a short text in a fixed buffer by turning the keys struck into caret moves, insertions and
 * removals. OnKeyInput polls the keys and passes them to ApplyKey, which changes the text through
 * InsertText and RemoveAt. Typed and pasted characters pass Accepts first in the numeric styles.
 * Caret and anchor are character counts into the text, and -1 in either switches off what depends
 * on it.
 */
#include "gui/EditBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/files/ClipboardHelpers.h"
#include "engine/input/InputDevice.h"
#include "gui/GuiSkin.h"

namespace {

// The font measures widths for the screen's aspect; this turns them into
// GUI units on a 4:3 screen.
const float kWidthScale = 1.33f;
const float kSelectionIndent = 4.0f;

bool Held(int key) { return g_InputDevice.IsKeyDown(key, InputDevice::kKeyHeld); }

}  // namespace

bool EditBox::CanFocus() { return true; }

bool EditBox::ApplySkin(GuiSkin* skin) {
  if (const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName())) {
    normalColour = metrics->GetColor("normal_color");
    activeColour = metrics->GetColor("active_color");
    textOffsetX = metrics->GetFloat("Text_offset_x");
    back = metrics->FindElement("EditBox_Back");
    selText = metrics->FindElement("EditBox_SelText");
    border = metrics->FindElement("EditBox_Border");
  }
  fontSize = skin->fontSize;
  caret = anchor = -1;
  return true;
}

const char* EditBox::GetTypeName() { return "EditBox"; }

void EditBox::Render(GuiSkin* skin) {
  // The text may have been replaced since the last frame, and the widths below are measured up to
  // caret and anchor.
  ClampCaret();
  GuiRect rect = AbsRect(), clip = GetClipRect(false), client = GetClipRect(true);
  D3DCOLOR textColour = Tint(focused ? activeColour : normalColour);
  float textX = rect.x + marginLeft + textOffsetX, textY = rect.y + h / 2.0f - fontSize / 2.0f;
  skin->DrawElement(back, clip, rect, Tint(), QuadDepth);
  if (anchor >= 0 && caret >= 0) {
    float a = kWidthScale * skin->font.GetTextWidth(text, fontSize, anchor);
    float b = kWidthScale * skin->font.GetTextWidth(text, fontSize, caret);
    // A selection made leftwards has its anchor right of the caret; the swap keeps the width from
    // going negative.
    if (a > b) std::swap(a, b);
    skin->DrawElement(selText, clip,
                      GuiRect{rect.x + marginLeft + a + kSelectionIndent, textY, b - a, fontSize}, Tint(),
                      QuadDepth);
  }
  if (caret >= 0) {
    // Moved left by half the bar's width, so that the bar is centred on the gap between two
    // characters.
    float caretX = textX + kWidthScale * skin->font.GetTextWidth(text, fontSize, caret) -
                   0.5f * skin->font.GetTextWidth("|", fontSize, caret);
    skin->DrawText("|", client, caretX, textY, fontSize, textColour, false, QuadDepth);
  }
  skin->DrawText(text, client, textX, textY, fontSize, textColour, false, QuadDepth);
  skin->DrawElement(border, clip, rect, Tint(), QuadDepth);
}

// Every key struck since the last poll takes its effect in turn, so typing
// quicker than the frames loses nothing; Enter ends the box's turn.
void EditBox::OnKeyInput() {
  if (style == kReadOnly) return;
  ClampCaret();
  bool shift = Held(DIK_LSHIFT) || Held(DIK_RSHIFT);
  bool ctrl = Held(DIK_LCONTROL) || Held(DIK_RCONTROL);
  int keys[InputDevice::kEventCapacity];
  const int count = g_InputDevice.GetKeyPresses(keys, InputDevice::kEventCapacity);
  for (int i = 0; i < count; ++i) {
    if (keys[i] == DIK_RETURN || keys[i] == DIK_NUMPADENTER) {
      // Reported before the focus is dropped, so the listener is called while the caret is still
      // in place.
      Report(kEventEnter);
      OnKillFocus();
      return;
    }
    ApplyKey(keys[i], shift, ctrl);
  }
}

// The order of the tests matters: the shortcuts come before Type, so Ctrl+V pastes and enters no
// letter. MoveAnchor runs before the caret moves, so a new selection starts where the caret was:
// caret 2 with Shift+Right gives anchor 2 and caret 3. Home and End without Shift fall through to
// Type.
void EditBox::ApplyKey(int key, bool shift, bool ctrl) {
  if (key == DIK_LEFT || key == DIK_RIGHT) {
    MoveAnchor(shift);
    if (key == DIK_LEFT && caret > 0) --caret;
    if (key == DIK_RIGHT && caret < Length()) ++caret;
  } else if ((ctrl && key == DIK_V) || (shift && key == DIK_INSERT)) {
    Paste();
  } else if (shift && (key == DIK_HOME || key == DIK_END)) {
    MoveAnchor(true);
    caret = key == DIK_HOME ? 0 : Length();
  } else if (ctrl && (key == DIK_C || key == DIK_INSERT)) {
    CopySelection();
  } else if (key == DIK_BACK) {
    // The caret steps back first and the character it then stands before goes: caret 3 in "abcd"
    // becomes 2 and leaves "abd".
    if (caret > 0) RemoveAt(--caret);
  } else if (key == DIK_DELETE) {
    RemoveAt(caret);
  } else {
    Type(g_InputDevice.GetKeyChar(key));
  }
}

void EditBox::OnKillFocus() {
  caret = anchor = -1;
  BaseWidget::OnKillFocus();
}

void EditBox::OnSetFocus(BaseWidget* widget) {
  caret = Length();
  BaseWidget::OnSetFocus(widget);
}

int EditBox::Length() const { return static_cast<int>(strlen(text)); }

// The min leaves -1 alone, so no caret or selection appears by clamping; caret 8 in a text cut to
// "12" becomes 2.
void EditBox::ClampCaret() {
  caret = std::min(caret, Length());
  anchor = std::min(anchor, Length());
}

void EditBox::MoveAnchor(bool shift) {
  if (!shift) {
    anchor = -1;
  } else if (anchor < 0) {
    anchor = caret;
  }
}

// The caret must lie within the text, as std::string::insert throws for a position past the end;
// OnKeyInput clamps it before any key. With room for 3 characters, "12345" goes in as "123" and
// the caret moves by 3.
void EditBox::InsertText(const char* insert) {
  if (caret < 0) return;
  std::string edited(text);
  size_t room = TextLength - 1 - edited.size();
  std::string part = std::string(insert).substr(0, room);
  edited.insert(static_cast<size_t>(caret), part);
  snprintf(text, sizeof text, "%s", edited.c_str());
  caret += static_cast<int>(part.size());
}

void EditBox::RemoveAt(int index) {
  int length = Length();
  if (index < 0 || index >= length) return;
  // The count takes the terminator along: removing index 1 of "abcd" moves the three bytes of "cd"
  // and its zero. The ranges overlap, hence memmove.
  memmove(text + index, text + index + 1, static_cast<size_t>(length - index));
}

void EditBox::CopySelection() {
  if (anchor < 0 || caret < 0) return;
  int from = std::min(anchor, caret), to = std::max(anchor, caret);
  SetClipboardText(std::string(text + from, static_cast<size_t>(to - from)).c_str());
}

// A numeric box tries the text typed character by character at the caret,
// so that a paste never makes a text that typing could not ("nan", "1e5").
void EditBox::Paste() {
  if (caret < 0) return;
  char pasted[TextLength];
  GetClipboardText(pasted, sizeof pasted);
  if (style == kAnyText) {
    InsertText(pasted);
    return;
  }
  const char* const blanks = " \t\r\n";
  std::string taken(pasted);
  taken.erase(0, taken.find_first_not_of(blanks));
  // For a text of blanks the erase above has emptied it; find_last_not_of then gives npos, and
  // npos + 1 wraps to 0, which is a valid start.
  taken.erase(taken.find_last_not_of(blanks) + 1);
  std::string tried(text);
  size_t at = static_cast<size_t>(caret);
  for (char character : taken) {
    // Each character is judged against the text with the earlier ones already in it, so "1.2.3"
    // fails at its second point and nothing is inserted.
    if (!Accepts(tried.c_str(), character)) return;
    tried.insert(at++, 1, character);
  }
  InsertText(taken.c_str());
}

void EditBox::Type(int character) {
  if (character <= 0 || character > 255) return;
  char typed = static_cast<char>(character);
  if (style != kAnyText && !Accepts(text, typed)) return;
  char insert[2] = {typed, '\0'};
  int before = caret;
  InsertText(insert);
  // An unmoved caret means nothing went in, because the box was full or had no caret; the
  // selection then stays.
  if (caret != before) anchor = -1;
}

// A "-" starts an empty signed text; otherwise numeric styles take digits
// and the decimal styles one ".".
bool EditBox::Accepts(const char* current, char character) const {
  // The whole text must be empty, so a "-" typed in front of "12" is refused.
  if (character == '-') return current[0] == '\0' && (style == kSignedDecimal || style == kSignedInteger);
  if (character >= '0' && character <= '9') return true;
  bool decimal = style == kSignedDecimal || style == kUnsignedDecimal;
  return decimal && character == '.' && strchr(current, '.') == nullptr;
}
