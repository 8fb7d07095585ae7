/*
 * Counts the days to the next occurrence of a chosen day and month and draws that count with
 * picture digits over a backdrop. Render asks for the local date on each call, DaysLeft turns it
 * and the target into a count by way of DayNumber, DigitsOf splits the count, and DrawDigit cuts
 * the digits from the strip. ApplyProperties loads the two pictures that Render uses. Init enters
 * the node in the render queue, and Release takes it out with the same arguments.
 */
#include "nodes/logic/XDay.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nodes/logic/PanelFields.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

// Positions and sizes are set in units of a 1024 by 768 screen and divided by these into fractions
// of the real one.
const float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;
const D3DCOLOR kWhite = 0xFFFFFFFF;
// The strip holds ten digits side by side.
const float kDigitShare = 0.1f;
// Two-digit years of the C library's date are taken in this century.
const int kCentury = 2000;

class XDayParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "BackTexture", "Properties");
    AddParam(ParamFile, "DigitTexture", "Properties");
    AddParam(ParamFile, "XDayTexture", "Properties");
    AddParam(ParamFloat, "Width", "Properties");
    AddParam(ParamFloat, "Height", "Properties");
    AddParam(ParamFloat, "DigitX", "Properties");
    AddParam(ParamFloat, "DigitY", "Properties");
    AddParam(ParamFloat, "DigitHeight", "Properties");
    AddParam(ParamFloat, "DigitWidth", "Properties");
    AddParam(ParamInt, "day", "Properties");
    AddParam(ParamInt, "month", "Properties");
  }
  // The fields follow the order of Declare, with the counter carried from call to call, so a new
  // parameter needs the same place in both lists.
  void Bind(int& counter) override {
    XDay* node = static_cast<XDay*>(GetOwner());
    BindNext(counter, &node->BackTexture);
    BindNext(counter, &node->DigitTexture);
    BindNext(counter, &node->XDayTexture);
    BindNext(counter, &node->Width);
    BindNext(counter, &node->Height);
    BindNext(counter, &node->DigitX);
    BindNext(counter, &node->DigitY);
    BindNext(counter, &node->DigitHeight);
    BindNext(counter, &node->DigitWidth);
    BindNext(counter, &node->day);
    BindNext(counter, &node->month);
  }
};

class XDayType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "X Day"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\XDay_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_XDay"; }
  const char* GetCategory() override { return "Screen Saver"; }
  const char* GetButtonCaption() override { return "X Day"; }
  SceneNode* Create() override {
    XDay* node = NewNode<XDay>();
    node->Init();
    return node;
  }
  SceneNode* Clone(SceneNode* source) override {
    XDay* node = static_cast<XDay*>(Create());
    *node = *static_cast<XDay*>(source);
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  XDayParamTable table;
};

XDayType type;

// C++ division rounds towards zero, so a negative remainder means one more must come off: -1 by 12
// gives 0 and then -1. Holds for a positive divisor.
int64_t FloorDivide(int64_t value, int64_t by) { return value / by - (value % by < 0 ? 1 : 0); }

// Days since 1 March of year 0 of the proleptic Gregorian calendar for a
// date whose month and day may lie outside their ranges: the month carries
// into the year first, then the day runs on through the months, as mktime
// normalises them.
int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
  year += FloorDivide(month - 1, 12);
  // Brings the month into 1..12: month 14 becomes 2 of the next year, month 0 becomes 12 of the
  // year before.
  month = month - 1 - 12 * FloorDivide(month - 1, 12) + 1;
  const int64_t shifted = month <= 2 ? year - 1 : year;
  const int64_t era = FloorDivide(shifted, 400);
  const int64_t yearOfEra = shifted - era * 400;
  // Counting from March puts the leap day at the year's end, where it shifts no other month. March
  // gives 0, April 155 / 5 = 31, February 1685 / 5 = 337.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 Gregorian years have 146097 days. The day is added unchecked, which is what lets 31 April
  // equal 1 May.
  return era * 146097 + dayOfEra + day - 1;
}

// Copies two characters so that atoi sees nothing after them.
int Field(const char* text, int at) { return atoi(std::string(text + at, 2).c_str()); }

}  // namespace

NodeTypeDesc* XDay::Descriptor() { return &type; }

void XDay::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  quad.Create();
  transformDirty = 2;
}

void XDay::ApplyProperties() {
  backdrop = LoadFileTexture(BackTexture);
  digitStrip = LoadFileTexture(DigitTexture);
}

void XDay::Render(float dt, int level) {
  if (!IsScenePlaying() && !selected) return;
  // Eight characters of date and the terminator.
  char today[9];
  GetLocalClockText(nullptr, today);
  int digits[3];
  DigitsOf(DaysLeft(today, day, month), digits);
  WidgetQuad::BeginPictures();
  // The top edge is derived from the height so that the bottom stays on the screen's edge: height
  // 100 starts at 1 - 100 / 768, about 0.87.
  quad.Draw(backdrop, 0.0f, 1.0f - Height / kScreenHeight, Width / kScreenWidth, Height / kScreenHeight,
            kWhite);
  for (int place = 0; place < 3; ++place) {
    // A place without a digit stays blank and the others do not move up, so a lone 7 still stands
    // at place 2.
    if (digits[place] >= 0) DrawDigit(place, digits[place]);
  }
  WidgetQuad::EndPictures();
}

void XDay::OpenPanel(int show) { ShowNodePanel("IDD_XDay", show); }

void XDay::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* XDay::GetDescriptor() { return &type; }

void XDay::DrawDigit(int place, int digit) const {
  // DigitX and DigitY count from the backdrop's top left corner. Digit 3 takes the strip from 0.3
  // to 0.4 of its width.
  quad.Draw(digitStrip, (place * DigitWidth + DigitX) / kScreenWidth,
            1.0f - Height / kScreenHeight + DigitY / kScreenHeight, DigitWidth / kScreenWidth,
            DigitHeight / kScreenHeight, kWhite, kDigitShare * digit, kDigitShare * (digit + 1));
}

int XDay::DaysLeft(const char* today, int targetDay, int targetMonth) {
  const int year = kCentury + Field(today, 6);
  const int64_t now = DayNumber(year, Field(today, 0), Field(today, 3));
  int64_t target = DayNumber(year, targetMonth, targetDay);
  // A date already past this year moves to the next: on 12/25/24 a target of 1 January gives 7.
  // The target is recomputed, not moved by 365, so leap years count right.
  if (target < now) target = DayNumber(year + 1, targetMonth, targetDay);
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(target - now, 0), MostDays));
}

// Needs a count of 0..999, as DaysLeft returns: 105 gives 1, 0, 5, while 42 gives -1, 4, 2.
void XDay::DigitsOf(int count, int digits[3]) {
  digits[0] = count / 100 != 0 ? count / 100 : -1;
  digits[1] = count >= 10 ? (count / 10) % 10 : -1;
  digits[2] = count % 10;
}
