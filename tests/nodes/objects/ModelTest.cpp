/*
 * Tests Model nodes against an offscreen device: how they are lit and hidden, how commands and
 * animation events change them during play, and how they are saved, loaded and cloned. SetUp
 * builds a data folder with meshes, graphs and effects and then starts the effect manager on it;
 * Make places a named model in the scene's object list, and Draw renders one frame of it into
 * pixels. The scene, the effect manager and the render device are shared by the whole program, so
 * TearDown has to undo what a test put into them.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AnimController.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/objects/Model.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Pixels equal to this count as not covered by the model, so a surface drawn in pure black cannot
// be told from the background.
const D3DCOLOR kBackground = 0xFF000000;

// An animation graph of one node with nothing to play, whose event at time
// 0 tells the node "Target" to fade to half power within a second.
const char* kEventGraph =
    "<AnimGraph>\n"
    "  <StartNode val=\"Idle\"></StartNode>\n"
    "  <AnimNode>\n"
    "    <Name val=\"Idle\"></Name>\n"
    "    <Looped val=\"1\"></Looped>\n"
    "    <Event>\n"
    "      <command val=\"command\"></command>\n"
    "      <time val=\"0\"></time>\n"
    "      <p1 val=\"Target\"></p1>\n"
    "      <p2 val=\"setPower\"></p2>\n"
    "      <p3 val=\"0.5\"></p3>\n"
    "      <p4 val=\"1\"></p4>\n"
    "    </Event>\n"
    "  </AnimNode>\n"
    "</AnimGraph>\n";

// The demo column (2 high, at the origin) seen from 5 in front, with the
// shipped fallback material, in a scene the test plays or not.
class ModelTest : public test::OffscreenDevice {
 protected:
  // The order matters: the base fixture first, then the files, and the effect manager last,
  // because the effects have to be in the folder by the time Init runs.
  void SetUp() override {
    test::OffscreenDevice::SetUp();
    const std::string data = CurrentFolder() + "/Data/";
    ASSERT_TRUE(CreateFolders(data + "Meshes") && CreateFolders(data + "Shaders/EMD") &&
                CreateFolders(data + "Editor/Meshes"));
    for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
      Copy(std::string(DEMO_MESHES) + "/" + file, data + "Meshes/" + file);
    Copy(std::string(MARKER_MESHES) + "/Sphere.EMD", data + "Editor/Meshes/Sphere.EMD");
    Copy(std::string(MARKER_MESHES) + "/Sphere.EMD", data + "Meshes/Sphere.EMD");
    for (const char* file : {"Single.fx", "Single.emt", "Phong.fx", "Phong.emt"})
      Copy(std::string(TESSARY_DATA_FOLDER) + "/Shaders/EMD/" + file, data + "Shaders/EMD/" + file);
    test::WriteFile(data + "Meshes/Event.eap", kEventGraph);
    g_EffectManager.Init(nullptr);
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
  void TearDown() override {
    // The object list holds plain pointers to the nodes in made_, so it is emptied before they are
    // destroyed. The nodes go before the effects, from which their material instances were
    // created, and the device goes last.
    SceneManager::Instance().playing = false;
    SceneManager::Instance().Objects().clear();
    for (SceneNode* node : made_) DestroyNode(node);
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    test::OffscreenDevice::TearDown();
  }

  static void Copy(const std::string& from, const std::string& to) {
    test::WriteFile(to, test::ReadFile(from));
  }

  // A model of the file, placed in the scene's object list.
  Model* Make(const char* name, const char* file = "Column.EMD") {
    Model* model = static_cast<Model*>(Model::Descriptor()->Create());
    made_.push_back(model);
    SetName(model, name);
    model->handle = g_ModelManager.Load(file, "Data/Meshes/");
    // The scale is changed before an Update of zero seconds, so the node has seen its new size but
    // no ramp or animation time has passed when the test begins.
    model->sx = 2.0f;
    model->Update(0.0f, 0);
    // Being in this list under its name is what lets an animation event's command find the model,
    // as with "Target" in the event graph.
    SceneManager::Instance().Objects().push_back(model);
    return model;
  }
  static void SetName(SceneNode* node, const char* name) {
    snprintf(node->Name, sizeof node->Name, "%s", name);
  }

  // The frame's lights are handed over, then the model draws.
  std::vector<uint32_t> Draw(Model* model, const std::vector<LightRecord>& points) {
    BeginFrame(kBackground);
    // Black ambient light, so that any colour in the frame comes from the point lights passed in.
    g_RenderDevice.SetAmbientLight(LightRecord{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const LightRecord& light : points) g_RenderDevice.AddPointLight(light);
    model->Render(0.0f, 0);
    return EndFrame();
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int column, int row) {
    // Pixels lie row by row, and nothing checks the range: column must stay below Width and row
    // below Height.
    return pixels[row * Width + column];
  }
  // A negative index means that Single is not among the loaded effects. The pixel tests ask this
  // first, so that a failed effect build is reported as such and not as a wrong colour.
  bool EffectsRun() const { return g_EffectManager.Find("Single").index >= 0; }

  test::MessageBoxLog boxes_;
  std::vector<SceneNode*> made_;
};

// Level with the centre of the sphere, far to its left.
const LightRecord kRedOnTheLeft = {1, 0, 0, 1, -6, 0, 0, 0, 0, 0, 60, 0, 0};

}  // namespace

TEST_F(ModelTest, ARedPointLightOnTheLeftReddensTheLeftSideOnly) {
  ASSERT_TRUE(EffectsRun()) << "the shipped effect Single did not build";
  Model* model = Make("Ball", "Sphere.EMD");
  for (const char* material : {"Single", "Phong"}) {
    // The model holds a reference to its instance, so the old one is released before the pointer
    // is replaced. Techique is changed along with it to keep name and instance in step.
    model->materials[0].instance->Release();
    snprintf(model->materials[0].Techique, sizeof model->materials[0].Techique, "%s", material);
    model->materials[0].instance = g_EffectManager.CreateMaterialInstance(material);
    ASSERT_NE(model->materials[0].instance, nullptr) << material;
    std::vector<uint32_t> pixels = Draw(model, {kRedOnTheLeft});
    // Walks the middle row and keeps the strongest red of each half. The light is pure red, so
    // green and blue must be 0 on every covered pixel.
    int left = 0, right = 0;
    for (int column = 0; column < static_cast<int>(Width); ++column) {
      uint32_t pixel = At(pixels, column, Height / 2);
      if (pixel == kBackground) continue;
      EXPECT_EQ(Green(pixel), 0) << material << " " << column;
      EXPECT_EQ(Blue(pixel), 0) << material << " " << column;
      int& side = column < static_cast<int>(Width) / 2 ? left : right;
      side = std::max(side, Red(pixel));
    }
    EXPECT_GT(left, 100) << material;
    // With 200 on the left, the right half may reach 49 at most.
    EXPECT_LT(right, left / 4) << material;
  }
}

TEST_F(ModelTest, PowerBelowFiveHundredthsHidesTheModel) {
  ASSERT_TRUE(EffectsRun()) << "the shipped effect Single did not build";
  struct Case {
    float power;
    bool drawn;
  };
  // The limit itself still draws: 0.04 hides the column, 0.05 does not.
  const Case cases[] = {{0.0f, false}, {0.04f, false}, {0.05f, true}, {0.5f, true}, {1.0f, true}};
  Model* model = Make("Column");
  // A white light on the camera's side of the column, so the middle pixel differs from the black
  // background whenever the column is drawn.
  const LightRecord white = {1, 1, 1, 1, -3, 0, -3, 0, 0, 0, 20, 0, 0};
  for (const Case& c : cases) {
    model->power = c.power;
    std::vector<uint32_t> pixels = Draw(model, {white});
    EXPECT_EQ(At(pixels, Width / 2, Height / 2) != kBackground, c.drawn) << c.power;
  }
}

TEST_F(ModelTest, AnAnimationEventSendsItsCommandOnlyWhileTheScenePlays) {
  Model* animated = Make("Dancer");
  Model* target = Make("Target");
  snprintf(animated->AnimGraphName, sizeof animated->AnimGraphName, "Event.eap");
  // The graph's name has to be set before BuildController, which makes the controller from it.
  animated->BuildController();
  ASSERT_NE(animated->controller, nullptr);

  animated->Update(0.1f, 0);  // the event fires outside play and is dropped
  SceneManager::Instance().playing = true;
  target->BeginPlay();
  // Twenty steps of 0.1 make 2 seconds, twice the length of the fade. Had the event been kept for
  // later, the power would have reached 0.5 by now.
  for (int i = 0; i < 20; ++i) target->Update(0.1f, 0);
  EXPECT_FLOAT_EQ(target->power, 1.0f);

  animated->BeginPlay();  // the graph starts again, its event armed
  animated->Update(0.1f, 0);
  // The same 2 seconds again, this time after an event sent during play, so the fade from 1 to 0.5
  // has run to its end.
  for (int i = 0; i < 20; ++i) target->Update(0.1f, 0);
  EXPECT_FLOAT_EQ(target->power, 0.5f);
}

TEST_F(ModelTest, RampCommandsReachTheirTargetsWhileTheScenePlays) {
  Model* model = Make("Column");
  SceneManager::Instance().playing = true;
  model->BeginPlay();
  // Channels are given from 0 to 255, followed by the seconds: 255, 0, 51 becomes 1, 0, 0.2 over 2
  // seconds. After 1 second green is halfway from 1 to 0.
  const CommandArg color[] = {"255", "0", "51", "2"};
  model->HandleCommand("setColor", 4, color);
  // The only argument is the duration, so after 1 second the power is already 0 while the colour
  // is still on its way.
  const CommandArg vanish[] = {"1"};
  model->HandleCommand("vanish", 1, vanish);
  model->Update(1.0f, 0);
  EXPECT_NEAR(model->color[1], 0.5f, 1e-5f);
  EXPECT_NEAR(model->power, 0.0f, 1e-5f);
  // Another 5 seconds, well past both ramps, to see that the colour stops at its target and does
  // not overshoot.
  for (int i = 0; i < 10; ++i) model->Update(0.5f, 0);
  EXPECT_FLOAT_EQ(model->color[0], 1.0f);
  EXPECT_FLOAT_EQ(model->color[1], 0.0f);
  EXPECT_FLOAT_EQ(model->color[2], 0.2f);

  model->EndPlay();  // the edited values come back
  EXPECT_FLOAT_EQ(model->power, 1.0f);
  EXPECT_FLOAT_EQ(model->color[1], 1.0f);
}

TEST_F(ModelTest, ALinkCommandPlaysTheNamedLinkAndAnUnknownOneChangesNothing) {
  Model* model = Make("Column");
  snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
  model->BuildController();
  ASSERT_NE(model->controller->GetCurrentNode(), nullptr);
  const CommandArg unknown[] = {"jump"};
  model->HandleCommand("Link", 1, unknown);
  // The graph is still in the node it started in, since no link is called "jump".
  EXPECT_STREQ(model->controller->GetCurrentNode()->Name, "Bend");
  const CommandArg rest[] = {"rest"};
  // The command takes the name of the link, "rest", and not that of the node it leads to, "Rest".
  model->HandleCommand("Link", 1, rest);
  EXPECT_STREQ(model->controller->GetCurrentNode()->Name, "Rest");
}

TEST_F(ModelTest, TheSceneElementsReadBackIntoAnEqualModel) {
  Model* model = Make("Column");
  D3DXMatrixRotationY(&model->rotation, 0.5f);
  snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
  model->materials[0].drawLevel = 3;
  model->materials[0].AlphaRef = 0.25f;
  model->materials[0].instance->SetColor("Color", Color4(0.5f, 0.25f, 1.0f, 1.0f));
  const std::string path = CurrentFolder() + "/model.xml";
  {
    // The block ends the writer's life before LoadFile opens the same path, so the text is read
    // back complete.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    // SaveProperties writes only the elements inside, so the test supplies the enclosing element
    // that LoadProperties is given below.
    writer.WriteIndented(0, "<Properties>\n");
    model->SaveProperties(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(path.c_str()));
  Model* read = static_cast<Model*>(Model::Descriptor()->Create());
  made_.push_back(read);
  read->LoadProperties(document.FirstChildElement("Properties"));

  EXPECT_STREQ(read->handle.name, "Column.EMD");
  EXPECT_STREQ(read->handle.folder, "Data/Meshes/");
  EXPECT_NE(read->controller, nullptr);
  // Covers the upper 3 by 3 part of the matrix, with i / 3 as the row and i % 3 as the column: i =
  // 5 is m[1][2]. The tolerance allows for the numbers having been written as text.
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(read->rotation.m[i / 3][i % 3], model->rotation.m[i / 3][i % 3], 1e-5f);
  ASSERT_EQ(read->materialCount, 1);
  EXPECT_STREQ(read->materials[0].Techique, "Single");
  EXPECT_EQ(read->materials[0].drawLevel, 3);
  EXPECT_FLOAT_EQ(read->materials[0].AlphaRef, 0.25f);
  Color4 color;
  ASSERT_NE(read->materials[0].instance, nullptr);
  read->materials[0].instance->GetColor("Color", &color);
  EXPECT_FLOAT_EQ(color.g, 0.25f);
}

TEST_F(ModelTest, AnUnknownTemplateFallsBackToSingleAndACopyOwnsItsInstances) {
  const char* scene =
      "<Properties><FileName val=\"Column.EMD\"></FileName>"
      "<material><Techique val=\"Chrome\"></Techique><drawLevel val=\"2\"></drawLevel></material>"
      "</Properties>";
  TiXmlDocument document;
  document.Parse(scene);
  Model* model = static_cast<Model*>(Model::Descriptor()->Create());
  made_.push_back(model);
  model->LoadProperties(document.FirstChildElement("Properties"));
  ASSERT_EQ(model->materialCount, 1);
  // The stored name changes to the fallback as well, so name and instance agree. The rest of the
  // material element still counts: its drawLevel of 2 is checked on the copy.
  EXPECT_STREQ(model->materials[0].Techique, "Single");
  ASSERT_NE(model->materials[0].instance, nullptr);

  Model* copy = static_cast<Model*>(Model::Descriptor()->Clone(model));
  made_.push_back(copy);
  ASSERT_EQ(copy->materialCount, 1);
  // Each model needs an instance of its own, because editing or releasing a shared one would reach
  // into the other model.
  EXPECT_NE(copy->materials[0].instance, model->materials[0].instance);
  EXPECT_EQ(copy->materials[0].drawLevel, 2);
}

TEST_F(ModelTest, ARefusedMaterialSaveKeepsTheMaterialsNameAndWritesNothing) {
  struct Case {
    const char* file;
    int result;
    const char* techniqueAfter;
    bool written;
  };
  // The rows build on each other: the second creates the template Mine and returns 0, and the
  // third finds it there and returns 1. The refusal comes first, while the material is still
  // called Phong.
  const Case cases[] = {
      {"Single.mtl", 2, "Phong", false},  // a built-in template's name
      {"Mine.mtl", 0, "Mine", true},
      {"Mine.mtl", 1, "Mine", true},  // the user template just saved, overwritten
  };
  Model* model = Make("Column");
  model->materials[0].instance->Release();
  snprintf(model->materials[0].Techique, sizeof model->materials[0].Techique, "Phong");
  model->materials[0].instance = g_EffectManager.CreateMaterialInstance("Phong");
  for (const Case& c : cases) {
    const std::string path = CurrentFolder() + "/" + c.file;
    EXPECT_EQ(model->SaveSelectedMaterial(path.c_str()), c.result) << c.file;
    EXPECT_STREQ(model->materials[0].Techique, c.techniqueAfter) << c.file;
    // Opening the file for reading tells whether it exists, so the refused save must not leave
    // even an empty one.
    EXPECT_EQ(std::ifstream(path).good(), c.written) << c.file;
  }
  // The column has a single material, so index 1 selects none and the save returns -1.
  model->selectedMaterial = 1;
  EXPECT_EQ(model->SaveSelectedMaterial((CurrentFolder() + "/Other.mtl").c_str()), -1);
}

TEST_F(ModelTest, TheDemoColumnReadsFromTheShippedSceneAnimatedAndGlossy) {
  // The shipped scene's column uses this graph, which SetUp does not copy.
  Copy(std::string(TESSARY_DATA_FOLDER) + "/Meshes/ColumnShow.eap",
       CurrentFolder() + "/Data/Meshes/ColumnShow.eap");
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile((std::string(TESSARY_DATA_FOLDER) + "/Scene.xml").c_str()));
  const TiXmlElement* objects = document.FirstChildElement("Scene")->FirstChildElement("SceneObjects");
  const TiXmlElement* properties = nullptr;
  for (const TiXmlElement* node = objects->FirstChildElement("Node"); node;
       node = node->NextSiblingElement("Node")) {
    const TiXmlElement* name = node->FirstChildElement("Name");
    // Nodes without a Name element are passed over. The loop runs to the end, so the last node
    // called DemoColumn would count.
    if (name && std::string(name->Attribute("val")) == "DemoColumn")
      properties = node->FirstChildElement("Properties");
  }
  ASSERT_NE(properties, nullptr);
  Model* model = static_cast<Model*>(Model::Descriptor()->Create());
  made_.push_back(model);
  // The name lies outside the Properties element and is not loaded with it. It is set by hand, and
  // the model listed in the scene, so that the graph's events can address the column by name.
  SetName(model, "DemoColumn");
  SceneManager::Instance().Objects().push_back(model);
  model->LoadProperties(properties);
  ASSERT_NE(model->controller, nullptr);
  ASSERT_EQ(model->materialCount, 1);
  EXPECT_STREQ(model->materials[0].Techique, "Phong");
  // Starts at 0, so a parameter that is not found cannot pass for 32.
  float specPower = 0.0f;
  model->materials[0].instance->GetFloat("SpecPower", &specPower);
  EXPECT_FLOAT_EQ(specPower, 32.0f);

  // Within one 2 s loop of the bend (started at a random time) the graph's
  // events ramp the colour away from white; green heads for 96 / 255.
  SceneManager::Instance().playing = true;
  model->BeginPlay();
  // 25 steps of 0.1 make 2.5 seconds, longer than one loop, so the events come up wherever the
  // graph started.
  for (int i = 0; i < 25; ++i) model->Update(0.1f, 0);
  // Green heads for about 0.38, but the ramp may have begun only shortly before the end, so the
  // test asks just for a clear move away from 1.
  EXPECT_LT(model->color[1], 0.9f);
}
