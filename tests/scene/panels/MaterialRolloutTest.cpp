// The material rollout: its widgets per parameter type, and one rollout
// serving two instances of a template (made before the rollout was built),
// each showing and taking its own values.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "gui/ColorPickerWindow.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "scene/MaterialRollout.h"
#include "tests/gui/WidgetScript.h"
#include "tests/support/TestSupport.h"

namespace {

using test::DoubleClick;
using test::Keys;
using test::Press;
using test::Release;
using test::Then;
using test::Type;

// One parameter of each kind that the rollout shows differently. The colour is four components
// separated by percent signs, giving red 0.1 and alpha 0.4.
const char kStone[] =
    "[material]\ntechnique=Fx\nnumparams=3\nname0=Count\ntype0=int\nvalue0=3\n"
    "name1=Power\ntype1=float\nvalue1=0.5\nname2=Color\ntype2=color\nvalue2=0.1%0.2%0.3%0.4\n";

// The number at the end counts widgets, not parameters: parameter i has its label at 2i and its
// value at 2i + 1, so the values are 1, 3 and 5.
const char* const kCount = "rolloutmtl_widget_rolloutmtl_Stone1";
const char* const kPower = "rolloutmtl_widget_rolloutmtl_Stone3";
const char* const kColor = "rolloutmtl_widget_rolloutmtl_Stone5";

class MaterialRolloutScript : public test::WidgetScript {
 protected:
  MaterialRolloutScript() : WidgetScript(g_GuiRoot) {}

  void SetUp() override {
    WidgetScript::SetUp();
    const std::string path = test::TempFolder() + "/Stone.emt";
    test::WriteFile(path, kStone);
    manager.ReadMaterialFile(path.c_str(), "Data\\Shaders\\EMD\\", "Stone", 0);
    // The fixture reads a single material file, so the last template is Stone.
    stone = &manager.templates.back();
    first = manager.CreateMaterialInstance("Stone");
    second = manager.CreateMaterialInstance("Stone");
    ASSERT_TRUE(first && second);
    // Makes the two instances differ, 0.5 against 0.75, so that showing or writing the wrong one
    // is noticed.
    second->SetFloat("Power", 0.75f);
  }
  void TearDown() override {
    // The fixture gives up the reference it got from CreateMaterialInstance, while the manager
    // member is still alive.
    first->Release();
    second->Release();
    WidgetScript::TearDown();
  }

  // The model panel's stand-in: a panel in a window whose client area
  // starts at (4, 24).
  void Build() {
    root.AddWindow("IDW_Model", 0, 0, 300, 400);
    root.AddPanel("IDW_Model", "IDD_EMD", 0, 0, 290, 360);
    // The rollout finds its parent by this id, so the panel has to be added first.
    MaterialRollout::BuildRollout(*stone, "IDD_EMD");
  }

  EffectManager manager;
  MaterialTemplate* stone = nullptr;
  MaterialInstance* first = nullptr;
  MaterialInstance* second = nullptr;
};

TEST_F(MaterialRolloutScript, TheRolloutHoldsALabelAndAValueWidgetPerParameterAndStartsHidden) {
  Build();
  BaseWidget* rollout = root.FindWidget("rolloutmtl_Stone");
  ASSERT_NE(rollout, nullptr);
  EXPECT_EQ(rollout->GetParent(), root.FindWidget("IDD_EMD"));
  EXPECT_STREQ(rollout->GetText(), "Material properties");
  EXPECT_FALSE(rollout->IsVisible());
  EXPECT_EQ(std::make_pair(rollout->GetWidth(), rollout->GetHeight()), std::make_pair(240.0f, 96.0f));
  struct Row {
    const char* label;
    const char* name;
    const char* value;
    const char* typeName;
    // An int gets a box for unsigned whole numbers and a float one for signed decimals. A colour
    // gets no edit box but a Static that shows its image as the swatch.
    int style;
  } rows[] = {{"rollout_widgetmtl_rolloutmtl_Stone0", "Count", kCount, "EditBox", EditBox::kUnsignedInteger},
              {"rollout_widgetmtl_rolloutmtl_Stone2", "Power", kPower, "EditBox", EditBox::kSignedDecimal},
              {"rollout_widgetmtl_rolloutmtl_Stone4", "Color", kColor, "Static", 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    BaseWidget* label = root.FindWidget(rows[i].label);
    BaseWidget* value = root.FindWidget(rows[i].value);
    ASSERT_TRUE(label && value);
    EXPECT_STREQ(label->GetText(), rows[i].name);
    // Rows are 24 apart and the label sits 2 lower than its value: in the third row the label is
    // at 48 + 2 = 50 and the value at 48.
    EXPECT_EQ(std::make_pair(label->GetX(), label->GetY()), std::make_pair(5.0f, 24.0f * i + 2));
    EXPECT_EQ(std::make_pair(value->GetX(), value->GetY()), std::make_pair(100.0f, 24.0f * i));
    EXPECT_STREQ(value->GetTypeName(), rows[i].typeName);
    EXPECT_EQ(value->GetStyle(), rows[i].style);
    EXPECT_EQ(value->GetShowImage(), rows[i].typeName == std::string("Static"));
    // Building also records the value widget's id in the template's parameter, which ties the
    // parameter to its widget.
    EXPECT_STREQ(stone->values.params[i].widgetId, rows[i].value);
  }
}

TEST_F(MaterialRolloutScript, EachInstanceShowsAndTakesItsOwnValuesThroughTheOneRollout) {
  BaseWidget* box = nullptr;
  // Builds the input steps for clicking into the Power box, erasing it, typing and pressing
  // Return. The position is read when the lambda is called, so box must already point to a built
  // widget.
  auto enterPower = [&](const std::string& typed) {
    float x = 0, y = 0;
    box->GetAbsPos(x, y);
    // Steps in from the widget's top left corner so that the click lands inside it.
    x += 40;
    y += 9;
    // Eight presses are more than enough for the six characters of "0.7500".
    std::vector<test::Step> erase(8, Keys({SDL_SCANCODE_BACKSPACE}));
    return Then({{Press(x, y), Release(x, y)},
                 erase,
                 Type(typed),
                 {Keys({SDL_SCANCODE_RETURN}, {std::string(kPower) + ":5"})}});
  };
  Build();
  box = root.FindWidget(kPower);
  ASSERT_NE(box, nullptr);
  // Typing alone changes only the widget; this polling carries the edited value into the instance.
  everyFrame = [&] { MaterialRollout::ReadValues(second); };
  // A run without input, to check what is displayed before anything is typed.
  RunScript(
      [&] {
        Build();
        // Build has just made new widgets, so the pointer is looked up again instead of kept from
        // the earlier build.
        box = root.FindWidget(kPower);
        MaterialRollout::OpenRollout(second, 1);
        MaterialRollout::ShowValues(second);
      },
      {});
  EXPECT_TRUE(root.IsVisibleById("rolloutmtl_Stone"));
  EXPECT_STREQ(root.GetTextById(kCount), "3");
  // Shows the instance's 0.75 and not the template's 0.5, written with four decimals.
  EXPECT_STREQ(root.GetTextById(kPower), "0.7500");
  Color4 swatch = root.GetColorById(kColor);
  EXPECT_EQ(std::make_pair(swatch.r, swatch.a), std::make_pair(0.1f, 0.4f));
  RunScript(
      [&] {
        Build();
        // enterPower is evaluated as an argument, before this setup runs. Its coordinates still
        // fit because Build puts the widgets in the same places.
        box = root.FindWidget(kPower);
        MaterialRollout::OpenRollout(second, 1);
        MaterialRollout::ShowValues(second);
      },
      enterPower("2.5"));
  float power = 0;
  second->GetFloat("Power", &power);
  EXPECT_FLOAT_EQ(power, 2.5f);
  first->GetFloat("Power", &power);
  EXPECT_FLOAT_EQ(power, 0.5f) << "the other instance keeps its value";
  EXPECT_FLOAT_EQ(stone->values.params[1].floatValue, 0.5f) << "and so do the template's defaults";
  // The same box now shows the other instance, which proves that the text belongs to the instance
  // shown last and not to the rollout.
  MaterialRollout::ShowValues(first);
  EXPECT_STREQ(root.GetTextById(kPower), "0.5000");
  // A second argument of 0 hides the rollout, where 1 showed it. The template's currentValues is
  // left pointing at the values of first.
  MaterialRollout::OpenRollout(first, 0);
  EXPECT_FALSE(root.IsVisibleById("rolloutmtl_Stone"));
  EXPECT_EQ(stone->currentValues, &first->values);
}

TEST_F(MaterialRolloutScript, ASwatchsDoubleClickOpensThePickerOnTheInstancesColour) {
  // CreateDialogs is needed here because the double click opens the colour picker, one of the
  // root's dialogs.
  auto build = [&] {
    root.CreateDialogs();
    Build();
    MaterialRollout::OpenRollout(second, 1);
    MaterialRollout::ShowValues(second);
  };
  // Starts from an empty root, then builds once just to measure where the swatch lies; the script
  // runs the same setup again.
  root.DeleteAll();
  build();
  float x = 0, y = 0;
  root.FindWidget(kColor)->GetAbsPos(x, y);
  x += 40;
  y += 9;
  everyFrame = [&] { MaterialRollout::ReadValues(second); };
  RunScript(build,
            {Press(x, y), Release(x, y), DoubleClick(x, y, {std::string(kColor) + ":12"}), test::Do([&] {
               // Checked before the picker is used. A failed ASSERT leaves only this lambda, so
               // the remaining steps still run.
               ASSERT_EQ(root.modalMode, GuiRoot::ColorPickerOpen);
               ColorPickerWindow* picker =
                   static_cast<ColorPickerWindow*>(root.FindWidget("IDD_ColorPicker"));
               // Sets the red component directly instead of dragging in the picker. The mouse move
               // that follows gives the script another step in which the change can reach the
               // instance.
               picker->Red = 0.9f;
             }),
             test::Move(x, y)});
  Color4 colour, other;
  second->GetColor("Color", &colour);
  first->GetColor("Color", &other);
  EXPECT_FLOAT_EQ(colour.r, 0.9f);
  // The new red has to arrive in two places, the instance's value and the colour of the swatch
  // widget.
  EXPECT_FLOAT_EQ(root.GetColorById(kColor).r, 0.9f) << "the swatch follows";
  EXPECT_FLOAT_EQ(other.r, 0.1f) << "the other instance keeps its colour";
}

TEST_F(MaterialRolloutScript, NoInstanceOrNoTemplateDoesNothing) {
  Build();
  // An instance without a template has no rollout to open, show or read.
  MaterialInstance* orphan = new MaterialInstance(nullptr);
  MaterialRollout::OpenRollout(nullptr, 1);
  MaterialRollout::OpenRollout(orphan, 1);
  MaterialRollout::ShowValues(orphan);
  MaterialRollout::ReadValues(nullptr);
  // Two calls asked for the rollout to be shown, yet it stays hidden because neither led to a
  // template.
  EXPECT_FALSE(root.IsVisibleById("rolloutmtl_Stone"));
  orphan->Release();
}

}  // namespace
