// The model panel from its shipped layout file, driven by scripted input:
// it lists the material templates and draw levels, shows the selected
// material's rollout with its instance's values, takes another template
// chosen from the list and an edited value into the instance only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/Model.h"
#include "tests/gui/WidgetScript.h"
#include "tests/nodes/panels/PanelDevice.h"

namespace {

using test::Keys;
using test::Move;
using test::Press;
using test::Release;
using test::Step;
using test::Then;
using test::Type;

const char* const kTemplates = "ID_EMD_Th";
// The Phong rollout's edit box for SpecPower, compared below with the value in the material's
// instance.
const char* const kSpecPower = "rolloutmtl_widget_rolloutmtl_Phong5";

class ModelPanelScript : public test::WidgetScript {
 protected:
  ModelPanelScript() : WidgetScript(g_GuiRoot) {}

  void SetUp() override {
    test::StartPanelDevice();
    WidgetScript::SetUp();
    // Each frame draws the GUI and then lets the model act on its panel, so a scripted press
    // reaches the material without the test calling OnPanelEvent.
    everyFrame = [this] {
      Draw();
      subject.OnPanelEvent();
    };
  }
  void TearDown() override {
    // The hook uses the subject, so it is dropped before the subject is released.
    everyFrame = nullptr;
    WidgetScript::TearDown();
    // The model goes while the device and the effects still exist, since StopPanelDevice releases
    // both.
    subject.Release();
    test::StopPanelDevice();
  }

  // The stage with a model's panel open, drawn once, so that the panel's
  // collector has stacked its rollouts.
  void Build() {
    PanelStage::Build();
    // A failed ASSERT leaves only Build, not the test that runs it.
    ASSERT_TRUE(subject.Make("Model", false));
    subject.OpenPanel(1);
    subject.ReadPanel();
    Draw();
  }

  static void Draw() {
    g_RenderDevice.BeginScene();
    g_GuiRoot.Render();
    g_RenderDevice.EndScene();
  }

  // The cast is unchecked and holds only once Build has made a node of type "Model".
  Model& model() { return *static_cast<Model*>(subject.node); }

  static int TemplateIndex(const char* name) {
    for (size_t i = 0; i < g_EffectManager.templates.size(); ++i) {
      if (std::string(g_EffectManager.templates[i].name) == name) return static_cast<int>(i);
    }
    // Callers that use the result as an index need the name of a loaded template.
    return -1;
  }

  // The widget's middle, or a point `dy` below its top, on the screen.
  static std::pair<float, float> At(const char* id, float dy = -1) {
    BaseWidget* widget = g_GuiRoot.FindWidget(id);
    float x = 0, y = 0;
    if (widget) widget->GetAbsPos(x, y);
    // Across, the point is 40 from the left edge whatever the width; only the height is halved. A
    // missing widget gives a point counted from the screen's corner.
    return {x + 40, y + (dy < 0 && widget ? widget->GetHeight() / 2 : dy)};
  }

  // Opens the template list and presses its row of the template.
  std::vector<Step> ChooseTemplate(const char* name) {
    // The positions are measured here and now, so the panel has to be built before RunScript
    // builds it again for the script itself.
    Build();
    auto [x, y] = At(kTemplates);
    // Rows are 16 high and start 24 below the top of the closed box, and 8 more reaches a row's
    // middle. The template at index 3 is pressed 24 + 48 + 8 = 80 below the top.
    const float row = At(kTemplates, 22 + 2 + 16.0f * TemplateIndex(name) + 8).second;
    return {Press(x, y), Release(x, y), Move(x, row), Press(x, row, {std::string(kTemplates) + ":11"}),
            Release(x, row)};
  }

  PanelSubject subject;
};

TEST_F(ModelPanelScript, ListsTheTemplatesAndDrawLevelsAndShowsTheMaterialsValues) {
  RunScript([this] { Build(); }, {});
  ASSERT_TRUE(g_GuiRoot.IsVisibleById("IDD_EMD"));
  ASSERT_EQ(g_GuiRoot.GetItemCountById(kTemplates), static_cast<int>(g_EffectManager.templates.size()));
  for (size_t i = 0; i < g_EffectManager.templates.size(); ++i)
    EXPECT_STREQ(g_GuiRoot.GetItemById(kTemplates, static_cast<int>(i)), g_EffectManager.templates[i].name);
  EXPECT_EQ(g_GuiRoot.GetSelectionById(kTemplates), TemplateIndex("Single"));
  // A label's number is its index plus one. The four rows are both ends of the list and the two
  // sides of the change from Geometry to Blended, between indices 9 and 10.
  struct Level {
    int index;
    const char* text;
  } levels[] = {{0, "1 - Geometry"}, {9, "10 - Geometry"}, {10, "11 - Blended"}, {18, "19 - Blended"}};
  EXPECT_EQ(g_GuiRoot.GetItemCountById("ID_EMD_DL"), 19);
  for (const Level& level : levels) EXPECT_STREQ(g_GuiRoot.GetItemById("ID_EMD_DL", level.index), level.text);
  EXPECT_EQ(g_GuiRoot.GetSelectionById("ID_EMD_DL"), 0);
  EXPECT_EQ(g_GuiRoot.GetValueById("IDEMD_AlphaRef"), 10) << "AlphaRef 0.1 as hundredths";
  EXPECT_STREQ(g_GuiRoot.GetTextById("ID_EMD_EMD"), "Sphere.EMD");
  EXPECT_EQ(g_GuiRoot.GetItemCountById("ID_EMD_MT"), 0) << "one material for the whole mesh";
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("rolloutmtl_Single"));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("rolloutmtl_Phong"));
  subject.OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_EMD"));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("rolloutmtl_Single")) << "the rollout goes with the panel";
}

TEST_F(ModelPanelScript, AChosenTemplateGivesTheMaterialANewInstanceShownInItsRollout) {
  RunScript([this] { Build(); }, ChooseTemplate("Phong"));
  ModelMaterial& material = model().materials[0];
  EXPECT_STREQ(material.Techique, "Phong");
  ASSERT_NE(material.instance, nullptr);
  EXPECT_STREQ(material.instance->GetTemplateName(), "Phong");
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("rolloutmtl_Single"));
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("rolloutmtl_Phong"));
  // 24 is the template's default, so a new instance starts with the values of its template.
  EXPECT_STREQ(g_GuiRoot.GetTextById(kSpecPower), "24.0000");
  EXPECT_EQ(g_GuiRoot.GetSelectionById(kTemplates), TemplateIndex("Phong"));
}

TEST_F(ModelPanelScript, TheRolloutShowsAndTakesTheInstancesOwnValues) {
  std::vector<Step> steps = ChooseTemplate("Phong");
  // The value goes straight into the instance and the panel is opened again to show it. As 8
  // differs from the default of 24, the text proves which of the two the rollout reads.
  steps.push_back(test::Do([this] {
    model().materials[0].instance->SetFloat("SpecPower", 8.0f);
    subject.OpenPanel(1);
  }));
  RunScript([this] { Build(); }, steps);
  EXPECT_STREQ(g_GuiRoot.GetTextById(kSpecPower), "8.0000");
  auto [x, y] = At(kSpecPower);
  // Eight backspaces are more than the six characters of "8.0000", so nothing of the old text is
  // left before the typing.
  std::vector<Step> erase(8, Keys({SDL_SCANCODE_BACKSPACE}));
  // The second run starts from a new Build, so it repeats the choice of Phong and the 8 before it
  // edits the field.
  steps = Then({steps,
                {Press(x, y), Release(x, y)},
                erase,
                Type("12.5"),
                {Keys({SDL_SCANCODE_RETURN}, {std::string(kSpecPower) + ":5"})}});
  RunScript([this] { Build(); }, steps);
  float power = 0;
  model().materials[0].instance->GetFloat("SpecPower", &power);
  EXPECT_FLOAT_EQ(power, 12.5f);
  const MaterialTemplate& phong = g_EffectManager.templates[TemplateIndex("Phong")];
  EXPECT_FLOAT_EQ(phong.values.params[2].floatValue, 24.0f) << "the template keeps its default";
}

}  // namespace
