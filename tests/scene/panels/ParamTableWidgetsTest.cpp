// A parameter table's editor rollouts: the widgets and ids built for every
// kind of row, the values shown, and scripted edits taken back into the
// node the panel shows, whatever node the table was left bound to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/render/RenderDevice.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "platform/dialog/Dialog.h"
#include "scene/FileParam.h"
#include "scene/ParamTable.h"
#include "scene/SceneNode.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::DoubleClick;
using test::Keys;
using test::Press;
using test::Release;
using test::Step;
using test::Then;
using test::Type;

// One field for each row the table declares, plus applied, which counts the calls to
// ApplyProperties so that a test can tell how many edits reached this node.
class PanelLamp : public SceneNode {
 public:
  void ApplyProperties() override { ++applied; }

  bool flag = false;
  int count = 0;
  float power = 0;
  char label[256] = {};
  float color[4] = {1, 1, 1, 1};
  FileParam texture = {{}, {}, "*.png"};
  int extra = 0;
  int applied = 0;
};

// Three rows of "Main", three of "Text", then "Main" again.
class PanelLampTable : public ParamTable {
 public:
  // The order here fixes each row's index, 0 for flag to 6 for extra, and the tests address rows
  // by it. A rollout covers a run of neighbouring rows with the same group, so extra gets a second
  // "Main" rollout instead of joining the first.
  void Declare() override {
    AddParam(ParamBool, "flag", "Main");
    AddParam(ParamInt, "count", "Main");
    AddParam(ParamFloat, "power", "Main");
    AddParam(ParamString, "label", "Text");
    AddParam(ParamColor, "color", "Text");
    AddParam(ParamFile, "texture", "Text");
    AddParam(ParamInt, "extra", "Main");
  }
  // The fields must be bound in the order Declare adds the rows, since the shared counter is all
  // that pairs a pointer with its row. The cast holds because this fixture gives the table no
  // owner other than a PanelLamp.
  void Bind(int& counter) override {
    PanelLamp* lamp = static_cast<PanelLamp*>(GetOwner());
    BindNext(counter, &lamp->flag);
    BindNext(counter, &lamp->count);
    BindNext(counter, &lamp->power);
    BindNext(counter, lamp->label);
    BindNext(counter, lamp->color);
    BindNext(counter, &lamp->texture);
    BindNext(counter, &lamp->extra);
  }
};

const char* const kPanel = "IDD_Lamp";

class ParamPanelScript : public test::WidgetScript {
 protected:
  ParamPanelScript() : WidgetScript(g_GuiRoot) {}

  void SetUp() override {
    WidgetScript::SetUp();
    // Adds the seven rows that the tests go on to use by index.
    table.DeclareOnce();
  }
  void TearDown() override {
    // The recorder set by the file test captures that test's locals by reference, so it must not
    // outlive the test.
    SetFileDialogRecorder(nullptr);
    WidgetScript::TearDown();
  }

  // The built-in dialogs, and the panel in a window whose client area starts
  // at (4, 24), its rollouts stacked as a rollout collector stacks them.
  void Build() {
    // The colour picker test looks up the picker's own widgets by id, so the dialogs have to be
    // there as well as the panel.
    root.CreateDialogs();
    root.AddWindow("IDW_Lamp", 0, 0, 300, 700);
    root.AddPanel("IDW_Lamp", kPanel, 0, 0, 290, 660);
    table.BuildRollouts(kPanel);
    float y = 0;
    // A rollout's id ends in the index of its first row, hence 0, 3 and 6. With heights of 96, 96
    // and 48 and a gap of 5, they land at y = 0, 101 and 202.
    for (const char* rollout : {"rollout_IDD_Lamp0", "rollout_IDD_Lamp3", "rollout_IDD_Lamp6"}) {
      root.SetYById(rollout, y);
      y += root.GetHeightById(rollout) + 5;
    }
  }

  // Each row takes two numbers, the even one for its label and the odd one for its value widget,
  // so row 6 has label 12 and value 13. The text lives in one static string that the next call
  // overwrites, so copy it if it must last longer.
  static const char* ValueId(int row) {
    static std::string id;
    id = "rollout_widget_IDD_Lamp" + std::to_string(2 * row + 1);
    return id.c_str();
  }

  // The middle of a row's value widget on the screen (of a check box's box
  // at its left), from the panel built as the script builds it.
  std::pair<float, float> Middle(int row) {
    // Discards whatever the GUI held, so widget pointers taken before this call are dead
    // afterwards. The freshly built panel is left in place.
    root.DeleteAll();
    Build();
    BaseWidget* widget = root.FindWidget(ValueId(row));
    float x = 0, y = 0;
    widget->GetAbsPos(x, y);
    // The type name is a C string, so one side is made a std::string to compare the characters and
    // not the pointers. For a 95 by 18 widget the offset is (47.5, 9), for a check box (8, 9).
    const bool box = widget->GetTypeName() == std::string("CheckBox");
    return {x + (box ? 8 : widget->GetWidth() / 2), y + widget->GetHeight() / 2};
  }

  // A press and release on the row's widget.
  std::vector<Step> Click(int row, std::vector<std::string> pressEvents = {},
                          std::vector<std::string> releaseEvents = {}) {
    auto [x, y] = Middle(row);
    return {Press(x, y, std::move(pressEvents)), Release(x, y, std::move(releaseEvents))};
  }

  // The row's text replaced by typing, then Enter.
  std::vector<Step> Enter(int row, const std::string& typed) {
    // Twelve presses outnumber the longest text these tests start from, the six characters of
    // "0.2500". The field is therefore empty before typing starts, which the empty int case
    // depends on.
    std::vector<Step> erase(12, Keys({SDL_SCANCODE_BACKSPACE}));
    return Then(
        {Click(row), erase, Type(typed), {Keys({SDL_SCANCODE_RETURN}, {std::string(ValueId(row)) + ":5"})}});
  }

  // The table polled every frame for the lamp, after it was left bound to
  // another lamp, as a scene save leaves it.
  void ShowLamp() {
    // The owner has to be set before BindAll, because Bind takes its field addresses from
    // GetOwner(). From here on the table points into saved, and only HandleWidgetEvents(&lamp) can
    // bring the edits to lamp.
    table.SetOwner(&saved);
    table.BindAll();
    everyFrame = [this] { table.HandleWidgetEvents(&lamp); };
  }

  PanelLampTable table;
  PanelLamp lamp;
  // Keeps its default values, so an edit that went to the wrong node would show up as a changed
  // field or a nonzero applied.
  PanelLamp saved;
};

TEST_F(ParamPanelScript, RolloutsHoldALabelAndAValueWidgetPerRowInGroupRuns) {
  Build();
  struct Rollout {
    const char* id;
    const char* caption;
    // Rows are 24 high and a rollout adds one row's height: (3 + 1) x 24 = 96 for three rows, (1 +
    // 1) x 24 = 48 for one.
    float height;
  } rollouts[] = {{"rollout_IDD_Lamp0", "Main", 96},
                  {"rollout_IDD_Lamp3", "Text", 96},
                  {"rollout_IDD_Lamp6", "Main", 48}};
  for (const Rollout& r : rollouts) {
    SCOPED_TRACE(r.id);
    BaseWidget* rollout = root.FindWidget(r.id);
    // Stops the test here, as the checks below go through the pointer.
    ASSERT_NE(rollout, nullptr);
    EXPECT_STREQ(rollout->GetTypeName(), "RollOut");
    EXPECT_EQ(rollout->GetParent(), root.FindWidget(kPanel));
    EXPECT_STREQ(rollout->GetText(), r.caption);
    EXPECT_FLOAT_EQ(rollout->GetX(), 0);
    EXPECT_FLOAT_EQ(rollout->GetWidth(), 240);
    EXPECT_FLOAT_EQ(rollout->GetHeight(), r.height) << "one row's height more than its rows";
  }
  // One entry per declared row, in the order of Declare. The loop below runs to RowCount(), so a
  // row added to the table needs an entry here too. The style is compared for edit boxes only; the
  // 0 of the other kinds is filler.
  struct Row {
    const char* rollout;
    const char* typeName;
    int style;
    bool image, centred;
  } rows[] = {
      {"rollout_IDD_Lamp0", "CheckBox", 0, false, false},
      {"rollout_IDD_Lamp0", "EditBox", EditBox::kUnsignedInteger, false, false},
      {"rollout_IDD_Lamp0", "EditBox", EditBox::kSignedDecimal, false, false},
      {"rollout_IDD_Lamp3", "EditBox", EditBox::kAnyText, false, false},
      {"rollout_IDD_Lamp3", "Static", 0, true, false},
      {"rollout_IDD_Lamp3", "Button", 0, false, true},
      {"rollout_IDD_Lamp6", "EditBox", EditBox::kUnsignedInteger, false, false},
  };
  for (int i = 0; i < table.RowCount(); ++i) {
    SCOPED_TRACE(table.RowAt(i).name);
    const Row& row = rows[i];
    // Rows are placed from the top of their own rollout: row 4, the second of "Text", sits at 24,
    // and row 6 starts again at 0.
    const float y = (i == 6 ? 0 : i % 3) * 24.0f;
    EXPECT_STREQ(table.RowAt(i).widgetId, ValueId(i));
    BaseWidget* label = root.FindWidget(("rollout_widget_IDD_Lamp" + std::to_string(2 * i)).c_str());
    BaseWidget* value = root.FindWidget(ValueId(i));
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->GetParent(), root.FindWidget(row.rollout));
    EXPECT_EQ(value->GetParent(), root.FindWidget(row.rollout));
    EXPECT_STREQ(label->GetTypeName(), "Static");
    EXPECT_STREQ(label->GetText(), table.RowAt(i).name);
    EXPECT_EQ(std::make_pair(label->GetX(), label->GetY()), std::make_pair(5.0f, y + 2));
    EXPECT_EQ(std::make_pair(value->GetX(), value->GetY()), std::make_pair(100.0f, y));
    EXPECT_EQ(std::make_pair(value->GetWidth(), value->GetHeight()), std::make_pair(95.0f, 18.0f));
    EXPECT_STREQ(value->GetTypeName(), row.typeName);
    if (row.typeName == std::string("EditBox")) {
      EXPECT_EQ(value->GetStyle(), row.style);
      // UpdateWidgets has not run yet, so this is the text a field is built with, even for the
      // string row.
      EXPECT_STREQ(value->GetText(), "0");
    }
    EXPECT_EQ(value->GetShowImage(), row.image);
    EXPECT_EQ(value->GetCenterText(), row.centred);
  }
}

TEST_F(ParamPanelScript, IdsAreMadeWithoutAPanelAndNothingIsBuiltForAnEmptyId) {
  // This comes first, while the rows have no ids yet; the next call fills them in.
  table.BuildRollouts("");
  EXPECT_STREQ(table.RowAt(0).widgetId, "");
  // No widget has this id, yet the ids are still made: row 6 gets 2 x 6 + 1 = 13.
  table.BuildRollouts("IDD_Nowhere");
  EXPECT_STREQ(table.RowAt(6).widgetId, "rollout_widget_IDD_Nowhere13");
  EXPECT_EQ(root.FindWidget("rollout_IDD_Nowhere0"), nullptr);
  EXPECT_EQ(root.FindWidget("rollout_widget_IDD_Nowhere13"), nullptr);
}

TEST_F(ParamPanelScript, TheShownNodesValuesFillTheWidgetsWhateverTheTableWasBoundTo) {
  Build();
  lamp.flag = true;
  lamp.count = 7;
  lamp.power = 0.25f;
  snprintf(lamp.label, sizeof lamp.label, "hello");
  lamp.color[0] = 0.5f;
  lamp.color[3] = 0.75f;
  snprintf(lamp.texture.fileName, sizeof lamp.texture.fileName, "sun.png");
  // The row's field has the unsigned integer style, but that does not stop a negative value from
  // being shown with its sign.
  lamp.extra = -3;
  // Points every row at saved's defaults first. If UpdateWidgets read through these old pointers,
  // count would show 0 instead of 7.
  table.SetOwner(&saved);
  table.BindAll();
  table.UpdateWidgets(&lamp);
  EXPECT_EQ(root.GetCheckedById(ValueId(0)), 1);
  EXPECT_STREQ(root.GetTextById(ValueId(1)), "7");
  EXPECT_STREQ(root.GetTextById(ValueId(2)), "0.2500");
  EXPECT_STREQ(root.GetTextById(ValueId(3)), "hello");
  Color4 swatch = root.GetColorById(ValueId(4));
  EXPECT_EQ(std::make_pair(swatch.r, swatch.a), std::make_pair(0.5f, 0.75f));
  EXPECT_STREQ(root.GetTextById(ValueId(5)), "sun.png");
  EXPECT_STREQ(root.GetTextById(ValueId(6)), "-3");
  EXPECT_EQ(table.GetOwner(), &lamp) << "left bound to the shown node";
}

TEST_F(ParamPanelScript, EnterTakesAFieldsTextIntoTheShownNode) {
  struct Case {
    const char* what;
    int row;
    const char* typed;
    std::function<bool(const PanelLamp&)> taken;
  } cases[] = {
      {"a float", 2, "1.5", [](const PanelLamp& l) { return l.power == 1.5f; }},
      {"an int", 1, "42", [](const PanelLamp& l) { return l.count == 42; }},
      {"an empty int is 0", 1, "", [](const PanelLamp& l) { return l.count == 0; }},
      {"a string", 3, "dream", [](const PanelLamp& l) { return std::string(l.label) == "dream"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh lamp also sets applied back to 0, so the count checked below belongs to this case
    // alone.
    lamp = PanelLamp();
    lamp.power = 0.25f;
    // Not the default 0, so the empty int case has to change the value to pass.
    lamp.count = 5;
    saved = PanelLamp();
    ShowLamp();
    // Enter is an argument, so the build it does in Middle to find the click position is over
    // before RunScript starts and the lambda builds the panel again.
    RunScript(
        [&] {
          Build();
          table.UpdateWidgets(&lamp);
        },
        Enter(c.row, c.typed));
    EXPECT_TRUE(c.taken(lamp));
    // The erasing and typing before Enter must not apply anything, or the count would be higher
    // than 1.
    EXPECT_EQ(lamp.applied, 1);
    EXPECT_EQ(saved.applied, 0) << "the node the table was left on is untouched";
    EXPECT_EQ(saved.power, 0.0f);
  }
}

TEST_F(ParamPanelScript, AFloatRowShowsFourDecimalsAndTakesTypedText) {
  lamp.power = 0.25f;
  ShowLamp();
  // With no steps there is no input, so the text checked next is purely how UpdateWidgets formats
  // 0.25.
  RunScript(
      [&] {
        Build();
        table.UpdateWidgets(&lamp);
      },
      {});
  EXPECT_STREQ(root.GetTextById(ValueId(2)), "0.2500");
  RunScript(
      [&] {
        Build();
        table.UpdateWidgets(&lamp);
      },
      Enter(2, "1.5"));
  EXPECT_FLOAT_EQ(lamp.power, 1.5f);
  EXPECT_EQ(lamp.applied, 1);
}

TEST_F(ParamPanelScript, AClickTakesACheckBoxOrChoosesAFileCutToTheRecord) {
  // Longer than the folder field can hold, to force the cut checked below.
  const std::string folder(300, 'f');
  std::string offered;
  // Stands in for the file dialog: it notes the filter offered, which comes from the lamp's
  // FileParam, and returns the path the user would have chosen.
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    offered = dialog.lpstrFilter;
    char working[4096];
    return std::string(getcwd(working, sizeof working)) + "/Data/" + folder + "/pic.png";
  });
  ShowLamp();
  // The script never calls UpdateWidgets itself, so the file name on the button has to come from
  // handling the click.
  RunScript([&] { Build(); },
            Then({Click(0, {std::string(ValueId(0)) + ":1"}, {std::string(ValueId(0)) + ":2"}),
                  Click(5, {std::string(ValueId(5)) + ":1"}, {std::string(ValueId(5)) + ":2"})}));
  EXPECT_TRUE(lamp.flag);
  EXPECT_EQ(offered, "*.png");
  EXPECT_STREQ(lamp.texture.fileName, "pic.png");
  // The working folder is dropped and the rest kept up to 255 characters. "Data/" plus 300 letters
  // plus "/" makes 306, so what stays is "Data/" and 250 letters, without the closing slash.
  EXPECT_EQ(std::string(lamp.texture.folder), ("Data/" + folder + "/").substr(0, 255));
  EXPECT_STREQ(root.GetTextById(ValueId(5)), "pic.png");
  // One call for the check box and one for the file.
  EXPECT_EQ(lamp.applied, 2);
  EXPECT_FALSE(saved.flag);
}

// The picker opens centred on the 1024 x 768 back buffer over the swatch's
// four floats, which follow it live (and so does the swatch); Cancel puts
// the colour back.
TEST_F(ParamPanelScript, ASwatchsDoubleClickOpensThePickerWhichTheColourFollowsUntilCancel) {
  // The device is global, so its size is put back at the end. The checks in between are EXPECT and
  // not ASSERT, so a failed one does not skip that.
  const UINT savedSize[2] = {g_RenderDevice.presentParameters.BackBufferWidth,
                             g_RenderDevice.presentParameters.BackBufferHeight};
  g_RenderDevice.presentParameters.BackBufferWidth = 1024;
  g_RenderDevice.presentParameters.BackBufferHeight = 768;
  // A trial opening on throwaway floats, made only to read where the palette and the Cancel button
  // land on the screen; the script needs those positions before it opens the picker for real.
  float probe[4] = {};
  root.DeleteAll();
  Build();
  root.OpenColorPicker(probe[0], probe[1], probe[2], probe[3]);
  float paletteX = 0, paletteY = 0, cancelX = 0, cancelY = 0;
  root.FindWidget("IDD_CPKR_PALLETE")->GetAbsPos(paletteX, paletteY);
  root.FindWidget("IDD_CPKR_CANCEL")->GetAbsPos(cancelX, cancelY);
  root.DeleteAll();
  root.UpdateColorPicker();
  // Four different values, none of them the default 1, so a channel that is swapped or not
  // restored is noticed.
  const float kOpening[4] = {0.2f, 0.6f, 0.4f, 0.8f};
  for (int i = 0; i < 4; ++i) lamp.color[i] = kOpening[i];
  ShowLamp();
  auto [x, y] = Middle(4);
  const std::string swatch = ValueId(4);
  float followed[4] = {};
  Color4 shown;
  RunScript([&] { Build(); },
            {Press(x, y), Release(x, y), DoubleClick(x, y, {swatch + ":12"}),
             test::Do([&] { EXPECT_EQ(root.modalMode, GuiRoot::ColorPickerOpen); }),
             Press(paletteX + 64, paletteY + 192), Release(paletteX + 64, paletteY + 192), test::Do([&] {
               // Read while the picker is still open. Cancel puts back both the lamp and the
               // swatch, so afterwards there would be no trace of the colour having followed.
               for (int i = 0; i < 4; ++i) followed[i] = lamp.color[i];
               shown = root.GetColorById(ValueId(4));
             }),
             Press(cancelX + 20, cancelY + 10, {"IDD_CPKR_CANCEL:1"}),
             Release(cancelX + 20, cancelY + 10, {"IDD_CPKR_CANCEL:2"})});
  EXPECT_NE(followed[0], kOpening[0]) << "the lamp's colour followed the picker";
  EXPECT_EQ(shown.r, followed[0]) << "and so did its swatch";
  EXPECT_EQ(shown.g, followed[1]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lamp.color[i], kOpening[i]) << "Cancel put channel " << i << " back";
  EXPECT_EQ(root.GetColorById(ValueId(4)).r, kOpening[0]);
  EXPECT_EQ(root.modalMode, GuiRoot::NoModalDialog);
  EXPECT_EQ(saved.color[0], 1.0f) << "the node the table was left on keeps its colour";
  g_RenderDevice.presentParameters.BackBufferWidth = savedSize[0];
  g_RenderDevice.presentParameters.BackBufferHeight = savedSize[1];
}

}  // namespace
