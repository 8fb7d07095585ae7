/*
 * Checks the emitter that draws a scene model, found by name, at each of its particles. A
 * recording model stands in the scene and notes its position whenever the emitter draws it, which
 * shows both the visits and the return to its own place. Other tests fill the particle slots
 * through Update or BeginPlay and count them, or write the properties to a file and read them into
 * a second emitter. The last one renders a frame to show what appears when no model has the name.
 * Whether the scene is playing is shared state and is set before each step that depends on it.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/ParticaleModelBoxEmmiter.h"
#include "nodes/objects/ParticaleModelEmmiter.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/MadeNodes.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// A model that records where it stands, and where its world matrix puts it,
// each time it is drawn.
class RecordingModel : public Model {
 public:
  // Nothing is drawn. The position and the translation row of the world matrix are kept
  // separately, because the matrix follows the position only after an update; a model that was
  // moved but not updated would show two different places.
  void Render(float dt, int level) override {
    places.push_back(D3DXVECTOR3(x, y, z));
    worlds.push_back(D3DXVECTOR3(world._41, world._42, world._43));
  }
  std::vector<D3DXVECTOR3> places;
  std::vector<D3DXVECTOR3> worlds;
};

// The count covers the whole particle array, whatever slots the emitter chose.
int CountAlive(const ParticaleModelEmmiter& emitter) {
  int alive = 0;
  for (const ModelParticle& particle : emitter.particles) alive += particle.alive ? 1 : 0;
  return alive;
}

// The marker sphere is the models' mesh, so their world matrices follow
// their places.
class ParticaleModelEmmiterTest : public test::MadeNodes {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    CrtSrand(5);
    // The sphere is copied into the test's own folder, from which the model below loads it by
    // relative path.
    const std::string meshes = CurrentFolder() + "/Data/Meshes/";
    ASSERT_TRUE(CreateFolders(meshes));
    test::WriteFile(meshes + "Sphere.EMD", test::ReadFile(std::string(MARKER_MESHES) + "/Sphere.EMD"));
  }
  RecordingModel* MakeModel(const char* name, const D3DXVECTOR3& at) {
    RecordingModel* model = NewNode<RecordingModel>();
    model->Init();
    // Added to the list by hand, as the model is created here and not through Make.
    made_.push_back(model);
    snprintf(model->Name, sizeof model->Name, "%s", name);
    model->handle = g_ModelManager.Load("Sphere.EMD", "Data/Meshes/");
    // The place is set before the updates so that the world matrix already stands there when a
    // test begins.
    model->SetPosition(at.x, at.y, at.z);
    model->Update(0.0f, 0);
    model->Update(0.0f, 0);
    return model;
  }
  // Three particles in flight, at (1, 0, 0), (2, 0, 0) and (3, 0, 0).
  static void Launch(ParticaleModelEmmiter& emitter) {
    for (int i = 0; i < 3; ++i) {
      // Slots 0, 10 and 20 leave gaps, so the emitter must pass over dead slots and cannot stop at
      // the first one.
      ModelParticle& particle = emitter.particles[10 * i];
      particle.alive = true;
      particle.life = 1.0f;
      particle.age = 0.5f;
      particle.x = static_cast<float>(i + 1);
    }
  }
};

}  // namespace

TEST_F(ParticaleModelEmmiterTest, TheNamedModelVisitsEveryParticleAndIsBackAtItsPlace) {
  RecordingModel* model = MakeModel("Spark", D3DXVECTOR3(7, 8, 9));
  ParticaleModelEmmiter* emitter = Make<ParticaleModelEmmiter>();
  snprintf(emitter->ModelName, sizeof emitter->ModelName, "Spark");
  Launch(*emitter);
  emitter->Render(0.0f, ParticaleModelEmmiter::RenderLevel);
  // The size is asserted first because the loop indexes three entries.
  ASSERT_EQ(model->places.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(model->places[i].x, static_cast<float>(i + 1));
    EXPECT_NEAR(model->worlds[i].x, static_cast<float>(i + 1), 1e-5f) << "updated at each particle";
  }
  EXPECT_FLOAT_EQ(model->x, 7.0f);
  EXPECT_FLOAT_EQ(model->z, 9.0f);
  // Putting the position back is not enough: the matrix would still hold the last particle's place
  // at 3 unless the model is updated once more.
  EXPECT_NEAR(model->world._41, 7.0f, 1e-5f) << "its own draw and box are at its place again";
  EXPECT_NEAR(model->world._43, 9.0f, 1e-5f);
}

TEST_F(ParticaleModelEmmiterTest, ANameThatDiffersInCaseFindsNoModel) {
  RecordingModel* model = MakeModel("Spark", D3DXVECTOR3(0, 0, 0));
  ParticaleModelEmmiter* emitter = Make<ParticaleModelEmmiter>();
  // The name has to match exactly: other case, an empty name and a trailing space all find
  // nothing. The exact name is tried last, in the same scene, to show that the model could be
  // found.
  for (const char* name : {"spark", "SPARK", "", "Spark "}) {
    snprintf(emitter->ModelName, sizeof emitter->ModelName, "%s", name);
    EXPECT_EQ(emitter->FindModel(), nullptr) << name;
  }
  snprintf(emitter->ModelName, sizeof emitter->ModelName, "Spark");
  EXPECT_EQ(emitter->FindModel(), model);
}

TEST_F(ParticaleModelEmmiterTest, OnlyAnActiveBoxEmitterStartsPlayWithThreeSecondsOfParticles) {
  struct Case {
    bool box;
    bool active;
    bool filled;
  };
  // The plain emitter starts empty even when active, and the box emitter starts empty when it is
  // not.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    ParticaleModelEmmiter* emitter =
        c.box ? static_cast<ParticaleModelEmmiter*>(Make<ParticaleModelBoxEmmiter>())
              : Make<ParticaleModelEmmiter>();
    emitter->spawn.MinTimeLife = emitter->spawn.MaxTimeLife = 5.0f;
    // Outside play an emitter spawns whether active or not, so all three rows get particles for
    // BeginPlay to clear. The step of 1 s makes two bursts; if those 10 were kept, the filled row
    // would count 30 and not 20.
    SceneManager::Instance().playing = false;
    emitter->Update(1.0f, 0);  // particles from before play, which play start clears
    ASSERT_GT(CountAlive(*emitter), 0);
    SceneManager::Instance().playing = true;
    // The active state is set before BeginPlay, which decides by it whether to run the first 3 s.
    // Bursts at 0, 0.75, 1.5 and 2.25 s fall inside them.
    emitter->SetActive(c.active);
    emitter->BeginPlay();
    // Bursts every 0.75 s of 5 particles, each living 5 s: four bursts in 3 s.
    EXPECT_EQ(CountAlive(*emitter), c.filled ? 20 : 0) << c.box << " " << c.active;
  }
}

TEST_F(ParticaleModelEmmiterTest, TheOwnElementsReadBackAndALongNameIsCut) {
  ParticaleModelBoxEmmiter* emitter = Make<ParticaleModelBoxEmmiter>();
  D3DXMatrixRotationX(&emitter->rotation, 0.3f);
  SpawnSettings& spawn = emitter->spawn;
  // All eleven values differ, so two settings exchanged in writing or reading would be noticed.
  spawn = {0.2f, 7, 10.0f, 45.0f, 0.1f, 0.9f, 1.5f, 2.5f, 0.5f, 3.0f, -2.0f};
  // Quotes, an ampersand and angle brackets have a meaning in XML and come back intact only if
  // they are escaped on writing.
  snprintf(emitter->ModelName, sizeof emitter->ModelName, "Pebble \"&\" <Co>");
  const std::string path = CurrentFolder() + "/emitter.xml";
  {
    // The inner block ends the writer's life, so the file is finished before it is read.
    // SaveProperties writes just the elements; the enclosing one is added around it.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteIndented(0, "<Properties>\n");
    emitter->SaveProperties(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  const std::string text = test::ReadFile(path);
  EXPECT_NE(text.find("<NumPerSpawn val=\"7\">"), std::string::npos);
  // The rotation comes before the spawn settings and the model's name after them, which fixes the
  // order of the elements in the file.
  EXPECT_LT(text.find("m33"), text.find("TimeToSpawn"));
  EXPECT_LT(text.find("Gravity"), text.find("ModelName"));
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(path.c_str()));
  ParticaleModelBoxEmmiter* read = Make<ParticaleModelBoxEmmiter>();
  read->LoadProperties(document.FirstChildElement("Properties"));
  EXPECT_EQ(read->spawn.NumPerSpawn, 7);
  for (float SpawnSettings::*value :
       {&SpawnSettings::TimeToSpawn, &SpawnSettings::SpawnMinConus, &SpawnSettings::SpawnMaxConus,
        &SpawnSettings::InitSize, &SpawnSettings::FinalSize, &SpawnSettings::MinSpeed,
        &SpawnSettings::MaxSpeed, &SpawnSettings::MinTimeLife, &SpawnSettings::MaxTimeLife,
        &SpawnSettings::Gravity}) {
    EXPECT_FLOAT_EQ(read->spawn.*value, spawn.*value);
  }
  // For a turn of 0.3 about X this element is the sine, about 0.296. An unread rotation would
  // leave 0 here.
  EXPECT_NEAR(read->rotation._23, emitter->rotation._23, 1e-5f);
  EXPECT_STREQ(read->ModelName, "Pebble \"&\" <Co>");

  const std::string name(300, 'n');
  TiXmlDocument longName;
  // The element after the long name shows that cutting the name does not stop the reading. Loading
  // into the same emitter lets the settings left out here be checked against their earlier values.
  longName.Parse(("<Properties><ModelName val=\"" + name + "\"/><Gravity val=\"4\"/></Properties>").c_str());
  read->LoadProperties(longName.FirstChildElement("Properties"));
  EXPECT_EQ(std::string(read->ModelName), name.substr(0, ParticaleModelEmmiter::NameSize - 1));
  EXPECT_FLOAT_EQ(read->spawn.Gravity, 4.0f);
  EXPECT_EQ(read->spawn.NumPerSpawn, 7) << "an element that is missing keeps its value";
}

namespace {

using ParticaleModelEmmiterPixelTest = test::ScreenNodeDevice;

}  // namespace

// At half its life a particle's sphere is opaque yellow.
TEST_F(ParticaleModelEmmiterPixelTest, WithoutTheModelEachParticleIsAYellowSphere) {
  D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  ParticaleModelEmmiter* emitter = Make<ParticaleModelEmmiter>();
  // No model has this name, so the emitter falls back to its own sphere.
  snprintf(emitter->ModelName, sizeof emitter->ModelName, "Nobody");
  ModelParticle& particle = emitter->particles[0];
  particle.alive = true;
  particle.life = 2.0f;
  particle.age = 1.0f;
  BeginFrame(0xFF000000);
  emitter->Render(0.0f, ParticaleModelEmmiter::RenderLevel);
  const std::vector<uint32_t> pixels = EndFrame();
  const uint32_t centre = At(pixels, 32, 32);
  EXPECT_GT(Red(centre), 60);
  // Equal red and green without blue is yellow at any brightness, so the check does not depend on
  // how the sphere is shaded.
  EXPECT_EQ(Red(centre), Green(centre));
  EXPECT_EQ(Blue(centre), 0);
  // At 5 from the eye a radius of 0.2 covers about 3 pixels, so 8 pixels to the side the
  // background must show.
  EXPECT_EQ(At(pixels, 32 + 8, 32), 0xFF000000u) << "a sphere of radius 0.2";
}
