// The mesh emitters' panels on their shipped layouts: every slider's value
// from its position and back, the limits that keep the cone and the life
// ranges from crossing, the ranges set on opening, and the model list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "nodes/objects/Model.h"
#include "nodes/objects/ParticaleModelBoxEmmiter.h"
#include "nodes/objects/ParticaleModelEmmiter.h"
#include "scene/NodeTypeDesc.h"
#include "tests/nodes/objects/ObjectPanel.h"

namespace {

class ParticaleModelEmmiterPanelTest : public test::ObjectPanel {
 protected:
  // Both types, each with its panel open, and the ids' prefix of each.
  struct Opened {
    // The node is held by the base type, so the same table of sliders drives both kinds of
    // emitter.
    ParticaleModelEmmiter* node;
    std::string prefix;
  };
  std::vector<Opened> OpenBoth() {
    // The layouts are read before the panels open, since opening sets ranges and values on widgets
    // that must exist by then. Both sit under one parent at once; the prefixes keep their ids
    // apart, because each suffix starts with an underscore.
    LoadLayout(ParticaleModelEmmiter::Descriptor()->GetGuiFile());
    LoadLayout(ParticaleModelBoxEmmiter::Descriptor()->GetGuiFile());
    std::vector<Opened> both = {{Make<ParticaleModelEmmiter>(), "IDPRMD"},
                                {Make<ParticaleModelBoxEmmiter>(), "IDPRMDB"}};
    for (const Opened& opened : both) opened.node->OpenPanel(1);
    return both;
  }
  Model* MakeModel(const char* name) {
    Model* model = Make<Model>();
    snprintf(model->Name, sizeof model->Name, "%s", name);
    return model;
  }
};

}  // namespace

// The defaults stand until a slider moves, so the limits are those of the
// defaults (cone 0 to 180, life 0.75 to 1.25) or of the rows before.
TEST_F(ParticaleModelEmmiterPanelTest, EverySliderSetsItsValueAndShowsItBack) {
  // A row moves one slider to a position and names, through a member pointer, the setting it must
  // change.
  struct Case {
    const char* suffix;
    int position;
    float SpawnSettings::*value;
    float expected;
    // The position ReadPanel shows afterwards.
    int shown;
  };
  // The rows build on each other. With the smallest cone at 30, asking for a largest of 20 gives
  // 30; later a smallest of 150 is held at the largest, 120. Life positions count tenths from 0.1:
  // position 20 asks for 2.1 s but is held at 1.25 s, which lies between positions 11 and 12 and
  // shows as 11. Once the maximum is 3 s, a minimum of 2 s is accepted.
  const Case cases[] = {
      {"_TMSP_SL", 13, &SpawnSettings::TimeToSpawn, 0.75f, 13},
      {"_MINCONE_SL", 30, &SpawnSettings::SpawnMinConus, 30.0f, 30},
      {"_MAXCONE_SL", 20, &SpawnSettings::SpawnMaxConus, 30.0f, 30},
      {"_MAXCONE_SL", 120, &SpawnSettings::SpawnMaxConus, 120.0f, 120},
      {"_MINCONE_SL", 150, &SpawnSettings::SpawnMinConus, 120.0f, 120},
      {"_ISZ_SL", 3, &SpawnSettings::InitSize, 0.85f, 3},
      {"_FSZ_SL", 0, &SpawnSettings::FinalSize, 0.1f, 0},
      {"_MnSP_SL", 10, &SpawnSettings::MinSpeed, 1.6f, 10},
      {"_MxSP_SL", 33, &SpawnSettings::MaxSpeed, 5.05f, 33},
      {"_MnLf_SL", 20, &SpawnSettings::MinTimeLife, 1.25f, 11},
      {"_MxLf_SL", 2, &SpawnSettings::MaxTimeLife, 1.25f, 11},
      {"_MxLf_SL", 29, &SpawnSettings::MaxTimeLife, 3.0f, 29},
      {"_MnLf_SL", 19, &SpawnSettings::MinTimeLife, 2.0f, 19},
      {"_GRAV_SL", 7, &SpawnSettings::Gravity, 1.4f, 7},
  };
  for (const Opened& opened : OpenBoth()) {
    for (const Case& c : cases) {
      const std::string id = opened.prefix + c.suffix;
      Slide(id.c_str(), c.position);
      // The slider only records its event; the node's value changes here. It is handled before the
      // next report, which would replace it.
      opened.node->OnPanelEvent();
      EXPECT_NEAR(opened.node->spawn.*c.value, c.expected, 1e-5f) << id << " at " << c.position;
      // The slider is pushed away first, so the position found afterwards was written by ReadPanel
      // and is not simply the one the user left.
      g_GuiRoot.SetValueById(id.c_str(), 0);
      opened.node->ReadPanel();
      EXPECT_EQ(g_GuiRoot.GetValueById(id.c_str()), c.shown) << id << " at " << c.position;
    }
    const std::string count = opened.prefix + "_SPNM_SL";
    EXPECT_EQ(g_GuiRoot.GetRangeById(count.c_str()), 40);
    for (const char* cone : {"_MINCONE_SL", "_MAXCONE_SL"})
      EXPECT_EQ(g_GuiRoot.GetRangeById((opened.prefix + cone).c_str()), 180) << cone;
    // The position is one less than the number of particles, so the lowest one still gives a
    // particle per burst.
    EXPECT_EQ(g_GuiRoot.GetValueById(count.c_str()), 4) << "5 particles a burst";
    Slide(count.c_str(), 0);
    opened.node->OnPanelEvent();
    EXPECT_EQ(opened.node->spawn.NumPerSpawn, 1);
  }
}

// Float round-off must not show a value one position below the one set.
TEST_F(ParticaleModelEmmiterPanelTest, EveryPositionOfTheSlidersReadsBack) {
  for (const Opened& opened : OpenBoth()) {
    // The cone and life sliders are left out because each is held by its partner, so some of their
    // positions would not stay as set.
    for (const char* suffix : {"_TMSP_SL", "_ISZ_SL", "_FSZ_SL", "_MnSP_SL", "_MxSP_SL", "_GRAV_SL"}) {
      const std::string id = opened.prefix + suffix;
      for (int position = 0; position <= g_GuiRoot.GetRangeById(id.c_str()); ++position) {
        Slide(id.c_str(), position);
        opened.node->OnPanelEvent();
        opened.node->ReadPanel();
        EXPECT_EQ(g_GuiRoot.GetValueById(id.c_str()), position) << id;
      }
    }
  }
}

TEST_F(ParticaleModelEmmiterPanelTest, TheModelListOffersTheScenesModelsAndSetsTheName) {
  MakeModel("Rock");
  MakeModel("Leaf");
  // Longer than the emitter's own name field, but not than the model's, so the list shows it whole
  // while choosing it cuts it.
  const std::string longName(200, 'm');
  MakeModel(longName.c_str());
  LoadLayout(ParticaleModelEmmiter::Descriptor()->GetGuiFile());
  ParticaleModelEmmiter* node = Make<ParticaleModelEmmiter>();
  snprintf(node->ModelName, sizeof node->ModelName, "Leaf");
  // The models and the emitter's name are in place before this call, which fills the list in the
  // order the models were made and selects the row of the current name.
  node->OpenPanel(1);
  const char list[] = "IDPRMD_MDName";
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_ParticaleModelEmmiter"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Rock", "Leaf", longName}));
  EXPECT_EQ(g_GuiRoot.GetSelectionById(list), 1);

  struct Case {
    int row;
    std::string modelName;
  };
  // The rows end on a model with a name, so the emptied name checked afterwards must come from the
  // missing choice.
  const Case cases[] = {
      {0, "Rock"}, {2, longName.substr(0, ParticaleModelEmmiter::NameSize - 1)}, {1, "Leaf"}};
  for (const Case& c : cases) {
    Choose(list, c.row);
    node->OnPanelEvent();
    EXPECT_EQ(std::string(node->ModelName), c.modelName) << c.row;
  }
  // With no rows left nothing can be selected, and the event then has to clear the name instead of
  // keeping the last one.
  g_GuiRoot.ClearItemsById(list);
  Report(list, 11);
  node->OnPanelEvent();
  EXPECT_STREQ(node->ModelName, "") << "nothing chosen";
  node->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_ParticaleModelEmmiter"));
}
