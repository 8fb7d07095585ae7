// The attachment's panel on its shipped layout: the lists it offers, the
// owner kept in place as targets and locators are chosen, the target held
// still while the panel is open, the offset reset and the size toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "nodes/logic/StaticCamera.h"
#include "nodes/objects/Attach.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/PointLight.h"
#include "scene/GfxTypeDesc.h"
#include "tests/nodes/objects/ObjectPanel.h"
#include "tests/support/EditorInputEvents.h"

namespace {

// Widget ids of the list of targets and the list of the chosen target's locators.
const char kNames[] = "IDGFAttName";
const char kLocators[] = "IDGFAttLoc";

class AttachPanelTest : public test::ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    g_ModelManager.quiet = true;
    const std::string meshes = CurrentFolder() + "/Data/Meshes/";
    ASSERT_TRUE(CreateFolders(meshes));
    // MakeColumn loads through the relative path Data/Meshes/, so the demo files are copied to
    // that place under the current folder.
    for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
      test::WriteFile(meshes + file, test::ReadFile(std::string(DEMO_MESHES) + "/" + file));
    LoadLayout(Attach::Descriptor()->GetGuiFile());
  }
  void TearDown() override {
    // Attachments go before the nodes they are attached to, which the base class still needs to
    // clean up.
    for (Attach* extension : attached_) DestroyGfx(extension);
    ObjectPanel::TearDown();
  }

  template <class T>
  T* MakeNamed(const char* name) {
    T* node = Make<T>();
    snprintf(node->Name, sizeof node->Name, "%s", name);
    return node;
  }
  // The mesh and the graph's name are set before BuildController, and the zero-length update then
  // brings the model up to date without moving time on.
  Model* MakeColumn(const char* name, const D3DXVECTOR3& at) {
    Model* model = MakeNamed<Model>(name);
    model->handle = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
    model->SetPosition(at.x, at.y, at.z);
    model->sx = 4.0f;
    snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
    model->BuildController();
    model->Update(0.0f, 0);
    return model;
  }
  // Only the target's name is written here. Tests that need the owner in its place run a
  // zero-length Update afterwards.
  Attach* AttachTo(SceneNode* owner, const char* target) {
    Attach* extension = static_cast<Attach*>(Attach::Descriptor()->Create());
    extension->AttachTo(owner);
    snprintf(extension->AttachName, sizeof extension->AttachName, "%s", target);
    attached_.push_back(extension);
    return extension;
  }
  std::vector<Attach*> attached_;
};

// Compares position and the three rotation rows within 1e-4, since going through an offset and
// back leaves rounding errors.
void ExpectSamePlace(const SceneNode& node, const D3DXMATRIX& place, const std::string& what) {
  EXPECT_NEAR(node.x, place._41, 1e-4f) << what;
  EXPECT_NEAR(node.y, place._42, 1e-4f) << what;
  EXPECT_NEAR(node.z, place._43, 1e-4f) << what;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(node.rotation.m[row][column], place.m[row][column], 1e-4f) << what;
}

// Returns a copy with the position in the fourth row, so a place taken before a step stays as it
// was when the node moves.
D3DXMATRIX PlaceOf(const SceneNode& node) {
  D3DXMATRIX place = node.rotation;
  place._41 = node.x;
  place._42 = node.y;
  place._43 = node.z;
  return place;
}

}  // namespace

// The owner's own Name is never offered, in any letter case.
TEST_F(AttachPanelTest, TheListsOfferTheTargetsAndTheOpenPanelHoldsTheTargetStill) {
  MakeColumn("Column", D3DXVECTOR3(1, 0, 2));
  StaticCamera* eye = MakeNamed<StaticCamera>("Eye");
  // Differs from the owner's name "Lamp" only in case, so the list must leave it out and hold just
  // two rows.
  MakeNamed<StaticCamera>("LAMP");
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* attach = AttachTo(lamp, "Eye");
  attach->Update(0.0f, 0);

  attach->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_GFXAttach"));
  EXPECT_EQ(Items(kNames), (std::vector<std::string>{"Column", "Eye"}));
  EXPECT_EQ(g_GuiRoot.GetSelectionById(kNames), 1);
  EXPECT_EQ(g_GuiRoot.GetItemCountById(kLocators), 0) << "a camera has no locators";
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDGFAttAttachSize"), 2);
  // The target is held only while the panel is open; closing it below must let the camera update
  // again.
  EXPECT_FALSE(eye->IsUpdateEnabled());
  attach->ReadPanel();
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDGFAttAttachSize"), 1);

  attach->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_GFXAttach"));
  EXPECT_TRUE(eye->IsUpdateEnabled());
}

// Each choice is one input step, then the frame's update places the owner.
TEST_F(AttachPanelTest, ChoosingTargetsAndLocatorsKeepsTheOwnerWhereItStands) {
  Model* column = MakeColumn("Column", D3DXVECTOR3(1, 0, 2));
  // The locator's index is used below both as the row to choose and as the expected LocatorIndex,
  // so rows must follow the mesh's own order. A negative index means none, hence the check.
  const int tip = g_ModelManager.GetMesh(column->handle)->FindLocator("Tip");
  ASSERT_GE(tip, 0);
  StaticCamera* eye = MakeNamed<StaticCamera>("Eye");
  eye->SetPosition(10, 0, 0);
  // With the camera turned as well as moved, an offset that allowed for position alone would shift
  // or turn the lamp.
  D3DXMatrixRotationY(&eye->rotation, 0.7f);
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* attach = AttachTo(lamp, "Eye");
  // The lamp starts one unit off the camera's frame, so the later reset has something to undo.
  D3DXMatrixTranslation(&attach->Offset, 0, 1, 0);
  attach->Update(0.0f, 0);
  attach->OpenPanel(1);

  // One choice in the panel, with the target that must be held afterwards and the one that must be
  // free.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* attachName;
    int locator;
    SceneNode* held;
    SceneNode* released;
    // The owner moves onto the frame itself instead of keeping its place.
    bool onTheFrame;
  };
  // The steps build on one another. Choosing another target drops the locator: going from the
  // column's tip to the eye brings the index back to -1.
  const Step steps[] = {
      {"the column", [] { Choose(kNames, 0); }, "Column", -1, column, eye, false},
      {"its tip", [&] { Choose(kLocators, tip); }, "Column", tip, column, eye, false},
      {"the eye again", [] { Choose(kNames, 1); }, "Eye", -1, eye, column, false},
      {"the reset button", [] { Click("IDGFAttResetOffset"); }, "Eye", -1, eye, column, true},
  };
  for (const Step& step : steps) {
    // Taken anew for each step, so the lamp is compared with where the previous step left it.
    const D3DXMATRIX before = PlaceOf(*lamp);
    step.act();
    attach->OnPanelEvent();
    // The owner's place is worked out again here from the target and the offset; without this
    // update a wrong offset would go unnoticed.
    attach->Update(0.0f, 0);
    EXPECT_STREQ(attach->AttachName, step.attachName) << step.what;
    EXPECT_EQ(attach->LocatorIndex, step.locator) << step.what;
    EXPECT_FALSE(step.held->IsUpdateEnabled()) << step.what << ": the chosen target holds still";
    EXPECT_TRUE(step.released->IsUpdateEnabled()) << step.what << ": the target given up updates again";
    const bool model = std::strcmp(step.attachName, "Column") == 0;
    EXPECT_EQ(g_GuiRoot.GetItemCountById(kLocators) > 0, model) << step.what;
    if (step.onTheFrame) {
      // With the offset reset, the lamp must take over the camera's position and rotation exactly.
      ExpectSamePlace(*lamp, PlaceOf(*eye), step.what);
    } else {
      ExpectSamePlace(*lamp, before, step.what);
    }
  }
  attach->OpenPanel(0);
  EXPECT_TRUE(eye->IsUpdateEnabled());
  EXPECT_TRUE(column->IsUpdateEnabled());
}

TEST_F(AttachPanelTest, TheSizeToggleFlipsAndAChosenNameIsCutToItsField) {
  // Fits a node's name but not the attachment's shorter field, so the two can't match once the
  // name is copied.
  const std::string longName(200, 'n');
  MakeNamed<StaticCamera>(longName.c_str());
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* attach = AttachTo(lamp, "");
  attach->OpenPanel(1);

  Click("IDGFAttAttachSize");
  attach->OnPanelEvent();
  EXPECT_FALSE(attach->AttachSize);
  attach->ReadPanel();
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDGFAttAttachSize"), 0);

  // The owner isn't offered, which leaves the long name as row 0.
  Choose(kNames, 0);
  attach->OnPanelEvent();
  EXPECT_EQ(std::string(attach->AttachName), longName.substr(0, Attach::NameSize - 1));
  // The target is looked up by the stored text, so the cut name finds nobody and the attachment is
  // left without one.
  EXPECT_EQ(attach->target, nullptr) << "no node has the cut name";
  attach->OpenPanel(0);
}

// The node editor's name field stands beside the panel, as in the editor.
TEST_F(AttachPanelTest, TheHKeyResetsTheOffsetUnlessATextFieldHasTheFocus) {
  test::EditorInputEvents input;
  g_GuiRoot.AddEditBox("IDD_NODEED", "IDNE_NAME", 5, 5, 200, 18);
  StaticCamera* eye = MakeNamed<StaticCamera>("Eye");
  Attach* attach = AttachTo(MakeNamed<PointLight>("Lamp"), "Eye");
  attach->Update(0.0f, 0);
  attach->OpenPanel(1);
  struct Case {
    bool typing;
    bool reset;
  };
  // Typing comes first and must leave the offset at 1; the same key without the focus must then
  // bring it to 0. The offset is set again on each pass, so neither case depends on the other.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    D3DXMatrixTranslation(&attach->Offset, 0, 1, 0);
    g_GuiRoot.SetFocusedById("IDNE_NAME", c.typing);
    // An empty event is recorded so that only the key can account for a reset.
    g_GuiRoot.RecordEvent("", 0);
    test::EditorInputEvents::Strike(SDL_SCANCODE_H);
    attach->OnPanelEvent();
    // Released before the next pass, so that the second strike counts as a new press.
    test::EditorInputEvents::Release(SDL_SCANCODE_H);
    EXPECT_EQ(attach->Offset._42, c.reset ? 0.0f : 1.0f) << (c.typing ? "typing" : "not typing");
  }
  attach->OpenPanel(0);
  EXPECT_TRUE(eye->IsUpdateEnabled());
}
