/*
 * Checks how an Attach extension places its owner on another node found by name, in that node's
 * own frame or at a locator of its mesh. The tests make nodes through the fixture, hang an
 * extension on one of them, then update the target before the extension so that both belong to the
 * same step. The name search, the gizmo, saving and copying are checked on the same objects. The
 * last test loads the demo scene instead and lets the scene manager do the updates.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/AnimController.h"
#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/StaticCamera.h"
#include "nodes/objects/Attach.h"
#include "nodes/objects/BillBoards.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/PointLight.h"
#include "platform/system/System.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/TransformGizmo.h"
#include "tests/nodes/objects/MadeNodes.h"
#include "tests/support/TestSupport.h"

namespace {

// The demo column is in Data/Meshes for the locator cases.
class AttachTest : public test::MadeNodes {
 protected:
  // Copies the column's files under the current folder, because MakeColumn loads the mesh by the
  // relative path Data/Meshes/. The assertion ends SetUp when the folder cannot be made, before a
  // file is written into it.
  void SetUp() override {
    g_ModelManager.quiet = true;
    const std::string meshes = CurrentFolder() + "/Data/Meshes/";
    ASSERT_TRUE(CreateFolders(meshes));
    for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
      test::WriteFile(meshes + file, test::ReadFile(std::string(DEMO_MESHES) + "/" + file));
  }
  // Releasing an extension writes to its owner, which becomes free to move again, so the
  // extensions go before the base class tears down.
  void TearDown() override {
    for (Attach* extension : attached_) DestroyGfx(extension);
    test::MadeNodes::TearDown();
  }

  // The name is what an extension's search compares, so two nodes made with the same name compete
  // for it. One longer than the Name array is cut to fit and still terminated.
  template <class T>
  T* MakeNamed(const char* name) {
    T* node = Make<T>();
    snprintf(node->Name, sizeof node->Name, "%s", name);
    return node;
  }
  // The demo column, 4 high, centred on `at` (its joint there), bending
  // with its graph.
  Model* MakeColumn(const char* name, const D3DXVECTOR3& at) {
    // The graph name has to be in place before BuildController, and the position before the Update
    // that gives the model its first pose. Only sx is set: the tests that expect the tip 2 above
    // the joint rest on this 4, half of which lies above the centre.
    Model* model = MakeNamed<Model>(name);
    model->handle = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
    model->SetPosition(at.x, at.y, at.z);
    model->sx = 4.0f;
    snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
    model->BuildController();
    model->Update(0.0f, 0);
    return model;
  }
  // Sets the extension up but searches for nothing: the target stays unset until an Update or
  // FindTarget. Without a locator the default of -1 selects the target's own frame.
  Attach* AttachTo(SceneNode* owner, const char* target, int locator = -1) {
    Attach* extension = static_cast<Attach*>(Attach::Descriptor()->Create());
    extension->AttachTo(owner);
    snprintf(extension->AttachName, sizeof extension->AttachName, "%s", target);
    extension->LocatorIndex = locator;
    attached_.push_back(extension);
    return extension;
  }
  // Whatever is in here is destroyed by TearDown. A test that destroys an extension itself must
  // also take it out, and one that gets an extension without AttachTo must put it in.
  std::vector<Attach*> attached_;
};

void ExpectAt(const SceneNode& node, float x, float y, float z, const char* what) {
  EXPECT_NEAR(node.x, x, 1e-4f) << what;
  EXPECT_NEAR(node.y, y, 1e-4f) << what;
  EXPECT_NEAR(node.z, z, 1e-4f) << what;
}

}  // namespace

// The column's joint sits at its centre (2 up from its foot once 4 high),
// the tip 2 above the joint; half way through the 2 s bend the upper half
// leans 60 degrees about Z.
TEST_F(AttachTest, ACameraOnTheTipLocatorFollowsTheBend) {
  Model* column = MakeColumn("Column", D3DXVECTOR3(1, 0, 2));
  StaticCamera* camera = MakeNamed<StaticCamera>("Eye");
  EmdMesh* mesh = g_ModelManager.GetMesh(column->handle);
  ASSERT_NE(mesh, nullptr);
  Attach* attach = AttachTo(camera, "Column", mesh->FindLocator("Tip"));
  // Checked before the first Update: being attached is enough to take the owner's freedom to move,
  // whether or not a target has been found.
  EXPECT_FALSE(camera->freeToMove);
  AnimController* bend = column->controller;
  ASSERT_NE(bend, nullptr);
  bend->Transition(bend->FindNode("Bend"), 0.0f);
  // The column is posed first and the extension follows, here and below. The other order would
  // compare the camera with the pose of the step before.
  column->Update(0.0f, 0);
  attach->Update(0.0f, 0);
  ExpectAt(*camera, 1.0f, 2.0f, 2.0f, "upright");
  EXPECT_NEAR(camera->rotation._22, 1.0f, 1e-4f);

  column->Update(1.0f, 0);
  attach->Update(0.0f, 0);
  const float lean = D3DXToRadian(60.0f);
  // With sin 60 = 0.866 and cos 60 = 0.5 the tip goes from 2 above the joint to 1.732 towards
  // minus x and 1 above it, so the camera is expected at (-0.732, 1, 2).
  ExpectAt(*camera, 1.0f - 2.0f * std::sin(lean), 2.0f * std::cos(lean), 2.0f, "bent");
  // The second row of a D3DX rotation is the local y axis in world terms. Turned 60 degrees about
  // z it reads (-0.866, 0.5, 0), and these are its first two parts.
  EXPECT_NEAR(camera->rotation._21, -std::sin(lean), 1e-4f) << "the camera's up leans with the tip";
  EXPECT_NEAR(camera->rotation._22, std::cos(lean), 1e-4f);
  EXPECT_NEAR(camera->rotation._41, 0.0f, 1e-6f) << "the place goes to the position, not the rotation";
}

TEST_F(AttachTest, ALocatorTheMeshDoesNotHaveKeepsTheTargetsOwnFrame) {
  Model* column = MakeColumn("Column", D3DXVECTOR3(3, 1, -2));
  // Turned after the column's last Update, so the lamp can only show this angle if the extension
  // reads the node's rotation as it stands now.
  D3DXMatrixRotationY(&column->rotation, 0.5f);
  // One index below the default, the default itself, and one far past the end must all behave
  // alike.
  for (int locator : {-5, -1, 999}) {
    PointLight* lamp = MakeNamed<PointLight>("Lamp");
    Attach* attach = AttachTo(lamp, "Column", locator);
    // Up is the axis of the turn, so the angle does not move the lamp: y is 1 + 1 = 2. The
    // column's scale of 4 does not stretch the offset either, or y would be 5; only a later change
    // of scale does that. The turn itself shows in _11.
    D3DXMatrixTranslation(&attach->Offset, 0, 1, 0);
    attach->Update(0.0f, 0);
    ExpectAt(*lamp, 3.0f, 2.0f, -2.0f, std::to_string(locator).c_str());
    EXPECT_NEAR(lamp->rotation._11, std::cos(0.5f), 1e-5f) << locator;
  }
}

TEST_F(AttachTest, TheOffsetAndTheOwnersScaleFollowTheTargetsScale) {
  struct Case {
    bool attachSize;
    float targetBefore, targetAfter;
    float offsetAfter, ownerScaleAfter;
  };
  // The offset is multiplied by the new scale over the old one, so 1 to 2 turns an offset of 1
  // into 2. The owner instead ends with the target's scale itself: 0 to 2 gives it 2 although the
  // ratio stayed at 1. With AttachSize off neither changes.
  const Case cases[] = {
      {true, 1.0f, 2.0f, 2.0f, 2.0f},  // twice the size: twice as far and twice as large
      {false, 1.0f, 2.0f, 1.0f, 1.0f},
      // A zero scale on either side keeps the ratio at 1: nothing infinite or NaN.
      {true, 0.0f, 2.0f, 1.0f, 2.0f},
      {true, 1.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.targetBefore) + " to " + std::to_string(c.targetAfter);
    StaticCamera* tower = MakeNamed<StaticCamera>("Tower");
    PointLight* lamp = MakeNamed<PointLight>("Lamp");
    Attach* attach = AttachTo(lamp, "Tower");
    attach->AttachSize = c.attachSize;
    D3DXMatrixTranslation(&attach->Offset, 1, 0, 0);
    tower->sx = tower->sy = tower->sz = c.targetBefore;
    // The first Update finds the tower and meets its starting scale; the second sees the change.
    // With a single Update there would be no earlier scale to form a ratio from.
    attach->Update(0.0f, 0);
    tower->sx = tower->sy = tower->sz = c.targetAfter;
    attach->Update(0.0f, 0);
    EXPECT_FLOAT_EQ(attach->Offset._41, c.offsetAfter) << what;
    ExpectAt(*lamp, c.offsetAfter, 0.0f, 0.0f, what.c_str());
    EXPECT_FLOAT_EQ(lamp->sx, c.ownerScaleAfter) << what;
    EXPECT_FLOAT_EQ(lamp->sz, c.ownerScaleAfter) << what;
    Destroy(tower);  // leaves its group for the next case
  }
}

TEST_F(AttachTest, TheTargetIsFoundByExactNameNeverTheOwnerAndTheLastGroupWins) {
  // The values after None are one more than the node's index in candidates, so the order here and
  // the order of that list must stay the same.
  enum Found { None, InModels, InTracks, InCameras };
  struct Case {
    const char* owner;
    const char* attachName;
    const char* model;
    const char* track;
    const char* camera;
    Found found;
  };
  const Case cases[] = {
      {"Lamp", "Tower", "Tower", "Other", "Other", InModels},
      {"Lamp", "Tower", "Tower", "Tower", "Other", InTracks},
      {"Lamp", "Tower", "Tower", "Tower", "Tower", InCameras},
      {"Lamp", "tower", "Tower", "Other", "Other", None},  // case counts
      {"Lamp", "Nobody", "Tower", "Tower", "Tower", None},
      {"Lamp", "", "", "", "", None},
      // Nodes named like the owner (in any case) are passed over.
      {"TOWER", "Tower", "Tower", "Other", "Other", None},
      {"Tower", "Tower", "Tower", "Tower", "Other", None},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.owner) + " -> " + c.attachName;
    std::vector<SceneNode*> candidates = {MakeNamed<Model>(c.model), MakeNamed<CameraTrack>(c.track),
                                          MakeNamed<StaticCamera>(c.camera)};
    PointLight* owner = MakeNamed<PointLight>(c.owner);
    Attach* attach = AttachTo(owner, c.attachName);
    // The search compares AttachName exactly, whereas the check that passes over the owner's name
    // ignores case. When several groups hold a match, the later one replaces the earlier.
    attach->FindTarget();
    EXPECT_EQ(attach->target, c.found == None ? nullptr : candidates[c.found - 1]) << what;
    // The flag has to follow the node that won. In the second row a model matches as well, but the
    // track replaces it and the flag must be false.
    EXPECT_EQ(attach->targetIsModel, c.found == InModels) << what;
    // The next case makes nodes with the same names, and a leftover one could be found in their
    // place. The lamps and their extensions stay until TearDown.
    for (SceneNode* node : candidates) Destroy(node);
  }
}

// Run under the sanitizers, this shows that the freed target is not read.
TEST_F(AttachTest, AReleasedTargetIsNeverTouchedAndTheNameIsSearchedAgain) {
  StaticCamera* first = MakeNamed<StaticCamera>("Tower");
  first->SetPosition(5, 0, 0);
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* attach = AttachTo(lamp, "Tower");
  attach->Update(0.0f, 0);
  ASSERT_EQ(attach->target, first);
  Destroy(first);
  // No node of that name is left, so this Update has to end with a null target and must not move
  // the lamp to the origin or anywhere else.
  attach->Update(0.0f, 0);
  EXPECT_EQ(attach->target, nullptr);
  ExpectAt(*lamp, 5.0f, 0.0f, 0.0f, "left where it was");

  StaticCamera* second = MakeNamed<StaticCamera>("Tower");
  second->SetPosition(0, 7, 0);
  // AttachName outlives the target, so an ordinary Update picks up the new node; nothing has to be
  // attached again.
  attach->Update(0.0f, 0);
  EXPECT_EQ(attach->target, second);
  ExpectAt(*lamp, 0.0f, 7.0f, 0.0f, "on the new target");
}

TEST_F(AttachTest, TheGizmoMovesTheOffsetFromTheTargetsFrame) {
  StaticCamera* tower = MakeNamed<StaticCamera>("Tower");
  tower->SetPosition(10, 0, 0);
  D3DXMatrixRotationY(&tower->rotation, 3.14159265f / 2);
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* attach = AttachTo(lamp, "Tower");
  TransformGizmo gizmo;
  attach->SetGizmo(&gizmo);
  attach->SyncGizmo();
  EXPECT_FALSE(gizmo.Enabled) << "no target found yet";
  // A quarter turn about y takes the tower's x axis to world -z. An offset of 1 along it is
  // therefore (0, 0, -1) in the world, and added to the tower's place gives the gizmo's (10, 0,
  // -1).
  D3DXMatrixTranslation(&attach->Offset, 1, 0, 0);
  attach->Update(0.0f, 0);
  EXPECT_TRUE(gizmo.Enabled) << "synced by the update";
  EXPECT_NEAR(gizmo.Position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(gizmo.Position.z, -1.0f, 1e-4f);
  gizmo.Position = D3DXVECTOR3(10, 0, -2);
  // Runs the other way, from the world into the tower's frame: (10, 0, -2) less the tower's place
  // is (0, 0, -2), which is 2 along its x axis.
  attach->ApplyGizmo();
  EXPECT_NEAR(attach->Offset._41, 2.0f, 1e-4f) << "twice as far out along the target's x";
  attach->Update(0.0f, 0);
  ExpectAt(*lamp, 10.0f, 0.0f, -2.0f, "placed by the new offset");
}

TEST_F(AttachTest, TheElementsReadBackAndACopyTakesTheFourParameters) {
  PointLight* lamp = MakeNamed<PointLight>("Lamp");
  Attach* source = AttachTo(lamp, "Column", 2);
  source->AttachSize = false;
  // A turn and a shift together, so that both the rotation rows and the translation row hold
  // values other than those of an identity matrix.
  D3DXMatrixRotationZ(&source->Offset, 0.25f);
  source->Offset._42 = 1.5f;
  const std::string path = CurrentFolder() + "/attach.xml";
  {
    // The inner scope destroys the writer before the document opens the same file. Save writes
    // just the extension's own elements, so the test supplies the enclosing element that Load is
    // given.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteIndented(0, "<Properties>\n");
    source->Save(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(path.c_str()));
  // Starts with another locator and no target name, so the values checked below can only have come
  // from the file.
  Attach* read = AttachTo(MakeNamed<PointLight>("Other"), "");
  read->Load(document.FirstChildElement("Properties"));

  Attach* copy = static_cast<Attach*>(Attach::Descriptor()->Clone(source));
  // Clone does not pass through AttachTo, so the copy is listed by hand for TearDown. It keeps the
  // source's parent, while CopyParams leaves the third extension on its own owner.
  attached_.push_back(copy);
  EXPECT_EQ(copy->parent, lamp);
  Attach* copied = AttachTo(MakeNamed<PointLight>("Third"), "");
  Attach::Descriptor()->CopyParams(source, copied);
  for (Attach* extension : {read, copy, copied}) {
    EXPECT_STREQ(extension->AttachName, "Column");
    EXPECT_EQ(extension->LocatorIndex, 2);
    EXPECT_FALSE(extension->AttachSize);
    // Takes i / 3 as the row and i % 3 as the column, which covers the 3 by 3 rotation and the
    // translation row; i = 10 is m[3][1], the _42 set above. The fourth column is left out.
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR(extension->Offset.m[i / 3][i % 3], source->Offset.m[i / 3][i % 3], 1e-5f) << i;
    EXPECT_NEAR(extension->Offset._42, 1.5f, 1e-5f);
  }

  DestroyGfx(source);
  // The source was the first one attached, so it is the first entry. Left in the list, it would be
  // destroyed again by TearDown.
  attached_.erase(attached_.begin());
  EXPECT_TRUE(lamp->freeToMove) << "released, the owner is free to move again";
}

// The demo's blue lamp and the glow at the column's tip ride the tip
// locator 0.35 beyond it along the bending upper half: 2.35 from the joint
// at the column's centre, whatever the bend.
TEST_F(AttachTest, TheDemoLampAndTipGlowRideTheBendingColumn) {
  test::WriteFile(CurrentFolder() + "/Data/Meshes/ColumnShow.eap",
                  test::ReadFile(std::string(TESSARY_DATA_FOLDER) + "/Meshes/ColumnShow.eap"));
  // Registered before the scene is loaded, so that the loader can make nodes and extensions of
  // these types.
  for (NodeTypeDesc* type : {Model::Descriptor(), PointLight::Descriptor(), BillBoards::Descriptor()})
    NodeTypeRegistry::Instance().Register(type);
  GfxTypeRegistry::Instance().Register(Attach::Descriptor());
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  ASSERT_EQ(scene.LoadScene((std::string(TESSARY_DATA_FOLDER) + "/Scene.xml").c_str()), S_OK);
  // Gives null for a name that is not in the scene. The casts below keep a null as null, so the
  // one assertion after them covers all four nodes.
  auto find = [&scene](const char* name) -> SceneNode* {
    for (SceneNode* node : scene.Objects())
      if (std::strcmp(node->Name, name) == 0) return node;
    return nullptr;
  };
  SceneNode* column = find("DemoColumn");
  SceneNode* lamp = find("DemoBlueLamp");
  BillBoards* glow = static_cast<BillBoards*>(find("TipGlow"));
  BillBoards* ring = static_cast<BillBoards*>(find("FlickerRing"));
  ASSERT_TRUE(column && lamp && glow && ring);
  ASSERT_EQ(lamp->extensions.size(), 1u);
  // The target is already set when loading ends, before the test has run a single frame.
  EXPECT_EQ(static_cast<Attach*>(lamp->extensions[0])->target, column);
  EXPECT_EQ(ring->entries.size(), 12u);
  EXPECT_TRUE(ring->Enable && ring->Async);
  scene.StartPlay();
  for (int frame = 0; frame < 12; ++frame) {
    scene.Update(0.25f);
    const D3DXVECTOR3 joint(column->x, column->y, column->z);
    for (SceneNode* rider : {lamp, static_cast<SceneNode*>(glow)}) {
      // Only the distance to the joint is compared. It is the same at every angle of the bend, so
      // the test need not know how far the animation has come in any of the 12 frames, which cover
      // 3 s. The joint is read again in each frame.
      const D3DXVECTOR3 offset = D3DXVECTOR3(rider->x, rider->y, rider->z) - joint;
      EXPECT_NEAR(D3DXVec3Length(&offset), 2.35f, 1e-3f) << rider->Name << " " << frame;
    }
  }
  scene.StopPlay();
  // The scene manager is a single shared instance, so the demo's nodes are taken out before
  // another test uses it.
  scene.Clear();
}
