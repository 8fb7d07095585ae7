// The point-light flare's panel on its shipped layout: the size slider sets
// and shows Size in the same steps, and the texture button takes the chosen
// file.
#include <gtest/gtest.h>

#include <string>

#include "nodes/objects/PointLight.h"
#include "nodes/objects/PtLFlare.h"
#include "scene/GfxTypeDesc.h"
#include "tests/nodes/objects/ObjectPanel.h"

namespace {

// SetUp loads the layout the descriptor names before it makes the flare, so the panel's widgets
// exist by the time a test opens it.
class PtLFlarePanelTest : public test::ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    LoadLayout(PtLFlare::Descriptor()->GetGuiFile());
    flare = static_cast<PtLFlare*>(PtLFlare::Descriptor()->Create());
    flare->AttachTo(Make<PointLight>());
  }
  void TearDown() override {
    // The flare comes from its descriptor, not from Make, so the fixture destroys it itself,
    // before the base teardown.
    DestroyGfx(flare);
    ObjectPanel::TearDown();
  }
  PtLFlare* flare = nullptr;
};

}  // namespace

// A size the slider set shows the position it was set from.
TEST_F(PtLFlarePanelTest, TheSizeSliderSetsAndShowsSizeInTheSameSteps) {
  flare->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_PL_Flare"));
  struct Case {
    float size;
    int shown;
  };
  // One slider step is 0.15: 3.0 / 0.15 = 20 and 14.85 / 0.15 = 99. A size of 0.2 lies between two
  // steps and shows as 1, so the slide that follows stores 0.15.
  const Case cases[] = {{3.0f, 20}, {0.15f, 1}, {1.5f, 10}, {0.0f, 0}, {0.2f, 1}, {14.85f, 99}};
  for (const Case& c : cases) {
    flare->Size = c.size;
    flare->ReadPanel();
    EXPECT_EQ(g_GuiRoot.GetValueById("IDPLF_Size"), c.shown) << c.size;
    Slide("IDPLF_Size", c.shown);
    flare->OnPanelEvent();
    EXPECT_NEAR(flare->Size, c.shown * PtLFlare::SizeStep, 1e-5f) << c.size;
    // The slider is zeroed so that ReadPanel has to restore the position from Size; otherwise the
    // one left by Slide would pass.
    g_GuiRoot.SetValueById("IDPLF_Size", 0);
    flare->ReadPanel();
    EXPECT_EQ(g_GuiRoot.GetValueById("IDPLF_Size"), c.shown) << c.size << ", set by the slider";
  }
  for (int position = 0; position <= g_GuiRoot.GetRangeById("IDPLF_Size"); ++position) {
    Slide("IDPLF_Size", position);
    flare->OnPanelEvent();
    flare->ReadPanel();
    EXPECT_EQ(g_GuiRoot.GetValueById("IDPLF_Size"), position) << "every position reads back";
  }
  flare->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_PL_Flare"));
}

TEST_F(PtLFlarePanelTest, TheTextureButtonTakesTheChosenFileCutToItsField) {
  flare->OpenPanel(1);
  EXPECT_EQ(std::string(g_GuiRoot.GetTextById("IDPLF_Load")), "particle.jpg");
  const std::string longName = std::string(150, 'f') + ".tga";
  struct Case {
    std::string answer;
    std::string texName;
  };
  // The cases share one flare and depend on their order: the empty answer, a cancelled dialog,
  // keeps the name of the case before. The long name loses its end to leave room for the
  // terminator.
  const Case cases[] = {
      {CurrentFolder() + "/Data/Textures/lamp.tga", "lamp.tga"},
      {"", "lamp.tga"},
      {CurrentFolder() + "/Data/Textures/" + longName, longName.substr(0, PtLFlare::NameSize - 1)},
  };
  for (const Case& c : cases) {
    std::string title;
    // The recorder holds title and c by reference, so each pass sets a new one before its click.
    SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
      title = dialog.lpstrTitle;
      return c.answer;
    });
    Click("IDPLF_Load");
    flare->OnPanelEvent();
    EXPECT_EQ(title, "SelectTexture");
    EXPECT_EQ(std::string(flare->TexName), c.texName) << c.answer;
    EXPECT_EQ(std::string(g_GuiRoot.GetTextById("IDPLF_Load")), c.texName) << c.answer;
  }
}
