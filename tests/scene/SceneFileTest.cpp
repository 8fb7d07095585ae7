/*
 * Checks saving and loading of whole scenes as XML through the SceneManager singleton: the exact
 * text written, the values read back, and what happens to input or disks that fail. The fixture
 * registers the test types, creates nodes by type key as a load does, and empties the scene after
 * each test. The view camera is static and the camera speed and folder index belong to the
 * singleton, so a test that depends on them sets them itself.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/TestTypes.h"

namespace {

using test::TestCamera;
using test::TestGlow;
using test::TestLamp;

class SceneFile : public testing::Test {
 protected:
  void SetUp() override {
    test::RegisterTestTypes();
    path = test::TempFolder() + "/scene.xml";
  }
  void TearDown() override {
    // The selection goes first so that it does not point to a node that has been cleared away.
    scene.SelectedNode = nullptr;
    scene.Clear();
  }
  // T must be the class registered under the key, since the cast is not checked. The list passed
  // in decides whether the node becomes an object or a controller.
  template <class T>
  T* Add(const char* key, const char* name, std::vector<SceneNode*>& list) {
    T* node = static_cast<T*>(NodeTypeRegistry::Instance().CreateByKey(key));
    node->SetName(name);
    list.push_back(node);
    return node;
  }
  TestGlow* AttachGlow(SceneNode* node, float strength) {
    TestGlow* glow = static_cast<TestGlow*>(GfxTypeRegistry::Instance().CreateByKey("TestGlow"));
    // The link runs both ways: AttachTo tells the glow its node, and the push below lets the
    // node's save find the glow.
    glow->AttachTo(node);
    glow->strength = strength;
    node->extensions.push_back(glow);
    return glow;
  }
  // A scene with every parameter kind, both lists, folders and the camera.
  void BuildScene() {
    TestLamp* lamp = Add<TestLamp>("TestLamp", "Lamp \"<1>\" & co", scene.Objects());
    lamp->SetTreePath("Lights\\Hall");
    lamp->SetPosition(1.5f, -2.25f, 3);
    lamp->sx = lamp->sy = lamp->sz = 2;
    lamp->Rotate(30, 45, 60);
    lamp->ShowOnStartUp = false;
    lamp->flag = true;
    lamp->count = -7;
    lamp->power = 0.125f;
    // The angle brackets, ampersand and quotes are characters that XML must escape, so they show
    // that texts are encoded on the way out and decoded on the way in.
    snprintf(lamp->label, sizeof lamp->label, "a <label> & \"quotes\"");
    lamp->color[0] = 0.1f;
    lamp->color[3] = 0.5f;
    snprintf(lamp->texture.fileName, sizeof lamp->texture.fileName, "glow.png");
    snprintf(lamp->texture.folder, sizeof lamp->texture.folder, "\\Data\\Textures\\");
    lamp->extra = 42;
    AttachGlow(lamp, 0.75f);
    Add<TestLamp>("TestLamp", "Lamp2", scene.Objects())->count = 5;
    Add<TestCamera>("TestCamera", "Watcher", scene.Objects());
    Add<TestCamera>("TestCamera", "Director", scene.Controllers())->ActiveOnStartUp = false;
    scene.sceneFolders = {{"Lights", 1}, {"Lights\\Hall", 0}};
    scene.FolderIndex = 3;
    scene.CamSpeed = 2.5f;
    ViewCamera::xc = 10.5f;
    ViewCamera::yc = -1;
    // The smallest step that six decimals can hold, so it would be lost with any fewer.
    ViewCamera::zc = 0.000001f;
    ViewCamera::alpha = 270;
    ViewCamera::betta = -12.75f;
  }

  SceneManager& scene = SceneManager::Instance();
  std::string path;
};

TEST_F(SceneFile, WrittenSceneReadsBackIdentical) {
  BuildScene();
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  std::string written = test::ReadFile(path);
  scene.Clear();
  // The camera, speed and folder index are zeroed so that the checks below see values from the
  // file and not ones that merely survived in memory.
  ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = ViewCamera::alpha = ViewCamera::betta = 0;
  scene.CamSpeed = 0;
  scene.FolderIndex = 0;
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);

  ASSERT_EQ(scene.Objects().size(), 3u);
  ASSERT_EQ(scene.Controllers().size(), 1u);
  TestLamp* lamp = static_cast<TestLamp*>(scene.Objects()[0]);
  EXPECT_STREQ(lamp->Name, "Lamp \"<1>\" & co");
  EXPECT_STREQ(lamp->TreePath, "Lights\\Hall");
  EXPECT_FLOAT_EQ(lamp->y, -2.25f);
  EXPECT_FLOAT_EQ(lamp->sz, 2);
  EXPECT_FALSE(lamp->ShowOnStartUp);
  EXPECT_TRUE(lamp->flag);
  EXPECT_EQ(lamp->count, -7);
  EXPECT_FLOAT_EQ(lamp->power, 0.125f);
  EXPECT_STREQ(lamp->label, "a <label> & \"quotes\"");
  EXPECT_FLOAT_EQ(lamp->color[3], 0.5f);
  EXPECT_STREQ(lamp->texture.fileName, "glow.png");
  EXPECT_STREQ(lamp->texture.folder, "\\Data\\Textures\\");
  EXPECT_EQ(lamp->extra, 42);
  ASSERT_EQ(lamp->extensions.size(), 1u);
  // The extension must point to the newly created node, not just sit in its list.
  EXPECT_EQ(lamp->extensions[0]->parent, lamp);
  EXPECT_FLOAT_EQ(static_cast<TestGlow*>(lamp->extensions[0])->strength, 0.75f);
  EXPECT_STREQ(scene.Objects()[2]->Name, "Watcher");
  EXPECT_FALSE(scene.Controllers()[0]->ActiveOnStartUp);
  EXPECT_FLOAT_EQ(ViewCamera::betta, -12.75f);
  EXPECT_FLOAT_EQ(ViewCamera::zc, 0.000001f);
  EXPECT_FLOAT_EQ(scene.CamSpeed, 2.5f);
  EXPECT_EQ(scene.FolderIndex, 3);
  ASSERT_EQ(scene.sceneFolders.size(), 2u);
  EXPECT_STREQ(scene.sceneFolders[1].path, "Lights\\Hall");
  EXPECT_EQ(scene.sceneFolders[0].state, 1);

  // Saving the loaded scene again must give the same bytes. This covers what has no check of its
  // own above, such as the rotation matrix.
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  EXPECT_EQ(test::ReadFile(path), written);
}

// The whole text is compared because line ends and indents are part of the format: some elements
// hold a line break between their tags and others do not. The lamp is marked notSaved, so neither
// it nor its glow appears. NumofNodes is still 3 with a single Node written, so it must not be
// read as the number of Node elements.
TEST_F(SceneFile, TheWriterLaysOutTheFrameLineByLine) {
  Add<TestCamera>("TestCamera", "Director", scene.Controllers());
  TestLamp* lamp = Add<TestLamp>("TestLamp", "L", scene.Objects());
  lamp->notSaved = true;
  AttachGlow(lamp, 0);
  scene.sceneFolders = {{"F", 2}};
  scene.FolderIndex = 1;
  scene.CamSpeed = 1.5f;
  ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = ViewCamera::alpha = ViewCamera::betta = 0;
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  EXPECT_EQ(test::ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "  <Scene>\r\n"
            "    <NumofNodes val=\"3\">\r\n</NumofNodes>\r\n"
            "    <xc val=\"0.000000\">\r\n</xc>\r\n"
            "    <yc val=\"0.000000\">\r\n</yc>\r\n"
            "    <zc val=\"0.000000\">\r\n</zc>\r\n"
            "    <alpha val=\"0.000000\">\r\n</alpha>\r\n"
            "    <betta val=\"0.000000\">\r\n</betta>\r\n"
            "    <CamSpeed val=\"1.500000\">\r\n</CamSpeed>\r\n"
            "    <folder_index val=\"1\"></folder_index>\r\n"
            "    <sceneFolders>\r\n"
            "      <Folder>\r\n"
            "        <path val=\"F\"></path>\r\n"
            "        <state val=\"2\"></state>\r\n"
            "      </Folder>\r\n"
            "    </sceneFolders>\r\n"
            "    <SceneObjects>\r\n"
            "    </SceneObjects>\r\n"
            "    <SceneControllers>\r\n"
            "      <Node>\r\n"
            "        <Name val=\"Director\"></Name>\r\n"
            "        <TreePath val=\"\"></TreePath>\r\n"
            "        <Type val=\"TestCamera\"></Type>\r\n"
            "        <Properties>\r\n"
            "          <ActiveOnStartUp val=\"1\"></ActiveOnStartUp>\r\n"
            "          <ShowOnStartUp val=\"1\"></ShowOnStartUp>\r\n"
            "        </Properties>\r\n"
            "      </Node>\r\n"
            "    </SceneControllers>\r\n"
            "  </Scene>\r\n");
}

// The rotation is saved as a matrix inside Properties, and each extension follows as a GFX block
// after the node's own Properties. Fragments are searched for here, so other parameters may change
// without breaking the test.
TEST_F(SceneFile, ExtensionsAndRotationHaveTheirShape) {
  AttachGlow(Add<TestLamp>("TestLamp", "L", scene.Objects()), 0.5f);
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  std::string text = test::ReadFile(path);
  EXPECT_NE(text.find("          <Mat_Rotate>\r\n            <m11 val=\"1.000000\"></m11>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("          <Extra val=\"0\"></Extra>\r\n"
                      "        </Properties>\r\n"
                      "        <GFX>\r\n"
                      "          <Type val=\"TestGlow\">\r\n</Type>\r\n"
                      "          <Properties>\r\n"
                      "            <strength val=\"0.500000\"></strength>\r\n"
                      "          </Properties>\r\n"
                      "        </GFX>\r\n"
                      "      </Node>\r\n"),
            std::string::npos);
}

// Two of the five nodes survive: an unregistered type, a missing type and a type in the wrong case
// are each skipped, along with their extensions. The lamp keeps the one GFX block with a known
// type. The camera is loaded but refuses the glow, and its x stays 0 because that type has no such
// parameter. The NumofNodes of 9 does not disturb the load.
TEST_F(SceneFile, UnknownTypesAndDisallowedExtensionsAreSkipped) {
  test::WriteFile(path,
                  "<Scene><NumofNodes val=\"9\"/><SceneObjects>"
                  "<Node><Name val=\"ship\"/><Type val=\"Model\"/><GFX><Type val=\"TestGlow\"/></GFX></Node>"
                  "<Node><Name val=\"typeless\"/></Node>"
                  "<Node><Name val=\"case\"/><Type val=\"testlamp\"/></Node>"
                  "<Node><Name val=\"lamp\"/><Type val=\"TestLamp\"/>\n"
                  "  <GFX><Properties><strength val=\"1\"/></Properties></GFX>\n"
                  "  <GFX><Type val=\"Decals\"/></GFX>\n"
                  "  <GFX><Type val=\"TestGlow\"/><Properties><strength val=\"0.25\"/></Properties></GFX>\n"
                  "</Node>"
                  "<Node><Name val=\"eye\"/><Type val=\"TestCamera\"/><Properties><x val=\"4\"/></Properties>"
                  "<GFX><Type val=\"TestGlow\"/></GFX></Node>"
                  "</SceneObjects></Scene>\n");
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  ASSERT_EQ(scene.Objects().size(), 2u);
  SceneNode* lamp = scene.Objects()[0];
  EXPECT_STREQ(lamp->Name, "lamp");
  ASSERT_EQ(lamp->extensions.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<TestGlow*>(lamp->extensions[0])->strength, 0.25f);
  SceneNode* eye = scene.Objects()[1];
  EXPECT_STREQ(eye->Name, "eye");
  EXPECT_FLOAT_EQ(eye->x, 0);
  EXPECT_TRUE(eye->extensions.empty());
}

// Names are bytes: a Latin-1 byte right before the closing quote must not
// swallow it, and UTF-8 names keep their bytes.
TEST_F(SceneFile, NamesOfAnyBytesReadBackAsWritten) {
  // The second name ends in bytes that would start a longer UTF-8 sequence. In the third, the
  // letter e is written as \x65, since a plain e after \x9F would be read as part of the
  // hexadecimal escape.
  const char* names[] = {"Caf\xE9", "\xF0\xFF", "Stra\xC3\x9F\x65", "tab\there"};
  for (const char* name : names) Add<TestCamera>("TestCamera", name, scene.Objects());
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  scene.Clear();
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  ASSERT_EQ(scene.Objects().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(scene.Objects()[i]->Name, names[i]) << i;
}

// The input also has no XML declaration and mixes both line ends, and its controller has no Name
// element; none of that may stop the load.
TEST_F(SceneFile, AByteOrderMarkAndEitherLineEndAreRead) {
  test::WriteFile(path,
                  "\xEF\xBB\xBF<Scene>\r\n<CamSpeed val=\"4\">\r\n</CamSpeed>\n<SceneControllers>\r\n"
                  "<Node><Type val=\"TestCamera\"/></Node></SceneControllers></Scene>\r\n");
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  EXPECT_FLOAT_EQ(scene.CamSpeed, 4);
  EXPECT_EQ(scene.Controllers().size(), 1u);
}

// A load adds to the scene, so one lamp saved and loaded gives two. An unclosed element, a wrong
// root element and a missing file each give E_FAIL and leave both lamps in place.
TEST_F(SceneFile, LoadingAppendsAndABadFileChangesNothing) {
  Add<TestLamp>("TestLamp", "Lamp", scene.Objects());
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  EXPECT_EQ(scene.Objects().size(), 2u);
  std::string broken = test::TempFolder() + "/broken.xml";
  std::string other = test::TempFolder() + "/other.xml";
  test::WriteFile(broken, "<Scene><SceneObjects><Node>");
  test::WriteFile(other, "<Other><SceneObjects/></Other>");
  const std::string missing = test::TempFolder() + "/missing.xml";
  for (const std::string& bad : {broken, other, missing}) {
    EXPECT_EQ(scene.LoadScene(bad.c_str()), E_FAIL) << bad;
    EXPECT_EQ(scene.Objects().size(), 2u) << bad;
  }
}

// A scene 100,000 elements deep overflowed the stack inside the XML parse,
// in the saver and in the editor alike.
TEST_F(SceneFile, ASceneNestedTooDeepIsRefusedAndChangesNothing) {
  Add<TestLamp>("TestLamp", "Lamp", scene.Objects());
  test::WriteFile(path, test::DeeplyNestedXml("Scene", 100000));
  EXPECT_EQ(scene.LoadScene(path.c_str()), E_FAIL);
  // ReplaceScene must find the file unusable before it clears the current scene, or the lamp would
  // be lost.
  EXPECT_EQ(scene.ReplaceScene(path.c_str()), E_FAIL);
  EXPECT_EQ(scene.Objects().size(), 1u);
}

TEST_F(SceneFile, AFailedSaveReportsItAndKeepsTheOldFile) {
  Add<TestLamp>("TestLamp", "Lamp", scene.Objects());
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  std::string old = test::ReadFile(path);
  // Twenty more lamps make the new text much longer than the old file plus the 100 bytes allowed
  // below, so the save is sure to run into the limit.
  for (int i = 0; i < 20; ++i) Add<TestLamp>("TestLamp", "More", scene.Objects());
  std::string noFolder = test::TempFolder() + "/no/such/folder/scene.xml";
  EXPECT_EQ(scene.SaveScene(noFolder.c_str()), E_FAIL);

  // A file-size limit makes the disk "full" part way through the new file.
  signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  rlimit previous;
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = old.size() + 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  HRESULT result = scene.SaveScene(path.c_str());
  // The limit holds for the whole process, so it is lifted before any check can leave the test or
  // write its own output.
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(result, E_FAIL);
  // The old file survives because the new text goes to a ".saving" file beside it, which must be
  // gone again after the failure.
  EXPECT_EQ(test::ReadFile(path), old);
  EXPECT_EQ(access((path + ".saving").c_str(), F_OK), -1);
}

// Nodes of one type share a single parameter table, and a save has to bind it to each node in
// turn. Afterwards it must point back to the selected node, or later edits through the table would
// change whichever node was bound last.
TEST_F(SceneFile, ASaveLeavesTheTablesOnTheSelectedNode) {
  TestLamp* first = Add<TestLamp>("TestLamp", "first", scene.Objects());
  Add<TestLamp>("TestLamp", "second", scene.Objects());
  ParamTable* table = first->GetDescriptor()->GetParamTable();
  scene.SelectedNode = first;
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  EXPECT_EQ(table->GetOwner(), first);
  // Row 1 of the lamp's table is count. Comparing addresses shows that the rows were bound again,
  // not just the owner.
  EXPECT_EQ(table->RowAt(1).value, &first->count);
  // With nothing selected, a load must leave the table without an owner and its rows without
  // pointers, so that none refers to a loaded node.
  scene.SelectedNode = nullptr;
  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  EXPECT_EQ(table->GetOwner(), nullptr);
  EXPECT_EQ(table->RowAt(1).value, nullptr);
}

// A folder below the working folder is kept without that prefix but with its leading slash, so
// Data/Scenes becomes "/Data/Scenes/" and the working folder itself "/". A folder elsewhere keeps
// its full path, which needs a temporary folder outside the working one. A bare file name has an
// empty folder.
TEST_F(SceneFile, TheSceneFolderIsKeptRelativeToTheWorkingFolder) {
  char working[4096];
  ASSERT_NE(getcwd(working, sizeof working), nullptr);
  std::string folder = std::string(working) + "/Data/Scenes";
  // The folders must exist beforehand, because a save into a missing folder fails, as an earlier
  // test shows.
  ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
  struct Case {
    std::string path, folder, name;
  };
  const Case cases[] = {
      {folder + "/a.xml", "/Data/Scenes/", "a.xml"},
      {std::string(working) + "/b.xml", "/", "b.xml"},
      {path, test::TempFolder() + "/", "scene.xml"},
      {"c.xml", "", "c.xml"},
  };
  for (const Case& c : cases) {
    // The save is called for its effect on the current folder and name, which are what the checks
    // below compare.
    scene.SaveScene(c.path.c_str());
    EXPECT_EQ(scene.CurrentSceneFolder, c.folder) << c.path;
    EXPECT_EQ(scene.CurrentSceneName, c.name) << c.path;
  }
}

}  // namespace
