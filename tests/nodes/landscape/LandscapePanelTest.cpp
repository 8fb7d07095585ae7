// The landscape and water panels: each type's shipped layout read under a
// stand-in node-editor panel of a GUI root skinned with the shipped skin,
// the panel opened, and widget events reported through the GUI's listener
// (or, for the terrain's tool boxes, real clicks through the input device)
// to the node's panel operations, with the file dialog answered by a
// recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/files/LogFile.h"
#include "gui/EditBox.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/ProjTexture.h"
#include "nodes/landscape/SkyBox.h"
#include "nodes/landscape/Terrain.h"
#include "platform/dialog/Dialog.h"
#include "scene/NodePanel.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixture over the process-wide GUI root, listener, log, file dialog and model manager. SetUp
// fills them and TearDown empties them in an order that keeps the device alive until the models
// are unloaded. Anything a test leaves in these globals beyond that reaches the next test.
class LandscapePanelTest : public test::TerrainDevice {
 protected:
  void SetUp() override {
    // The working folder belongs to the whole process, so it is remembered here and restored as
    // the last step of TearDown.
    char kept[PATH_MAX];
    ASSERT_NE(getcwd(kept, sizeof kept), nullptr);
    keptFolder = kept;
    // The skin and layout paths are relative, so the move into the data folder has to come before
    // anything is loaded.
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
    TerrainDevice::SetUp();
    logPath = test::TempFolder() + "/panels.log";
    g_Log.Open(logPath.c_str());
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    // This window stands in for the editor's node panel: LoadPanel hangs each layout under the
    // same id. Its 1024 by 768 size is also what the click helper divides by to get relative
    // pointer positions.
    g_GuiRoot.AddWindow(NodePanelParentId, 0, 0, 1024, 768);
    // The recorder captures this fixture, so it must be taken out before the fixture goes. It
    // notes the dialog's title, or an empty text when there is none, and returns the current
    // answer; an empty answer plays a cancelled dialog.
    SetFileDialogRecorder([this](const OPENFILENAMEA& dialog, bool save) {
      asked.push_back(dialog.lpstrTitle ? dialog.lpstrTitle : "");
      return answer;
    });
  }
  // Every id the panel operations asked for is in the layout.
  void TearDown() override {
    // The ids are joined into one text so that a single failure names all of them.
    std::string missing;
    for (const std::string& id : g_GuiRoot.MissingIds()) missing += id + " ";
    EXPECT_EQ("", missing);
    SetFileDialogRecorder(nullptr);
    g_GuiRoot.DeleteAll();
    // The listener outlives the test, so its target is cleared rather than left pointing at
    // something that belonged to this test.
    g_GuiListener.target = nullptr;
    g_Log.Close();
    // The marker meshes read from the shipped folder die with this device;
    // the next test's terrains must not draw them.
    for (int slot = 0; slot < g_ModelManager.slotCount; ++slot) {
      // The test holds no handles to these meshes, so each one is rebuilt from its slot number.
      ModelHandle handle;
      handle.index = slot;
      g_ModelManager.Unload(handle);
    }
    TerrainDevice::TearDown();
    ASSERT_EQ(chdir(keptFolder.c_str()), 0);
  }

  // The type's layout under the stand-in panel; its collector has the id.
  static void LoadPanel(const char* stem, const char* dialogId) {
    // The stem "Terra" gives "Data\Editor\Node GUI\Terra_GUI.txt", relative to the folder SetUp
    // moved into.
    const std::string file = std::string("Data\\Editor\\Node GUI\\") + stem + "_GUI.txt";
    g_GuiRoot.LoadRolloutCollectorFile(file.c_str(), NodePanelParentId);
    // A fatal assertion in a helper leaves the helper alone; the calling test still runs on and
    // fails at its own checks.
    ASSERT_NE(g_GuiRoot.FindWidget(dialogId), nullptr) << stem;
    // A dialog has to start hidden, otherwise the visibility checks after OpenPanel would prove
    // nothing.
    EXPECT_FALSE(g_GuiRoot.IsVisibleById(dialogId)) << stem;
  }

  // The widget reports the event as the only one of an input step, the
  // panel reads it, and the step ends.
  template <class Owner>
  static void Report(Owner* owner, const char* widgetId, int code) {
    BaseWidget* widget = g_GuiRoot.FindWidget(widgetId);
    ASSERT_NE(widget, nullptr) << widgetId;
    // An empty event overwrites whatever an earlier step left, so the panel can react to nothing
    // but the event reported next.
    g_GuiRoot.RecordEvent("", 0);
    g_GuiListener.OnEvent(widget, code);
    owner->OnPanelEvent();
    // Clearing again keeps a later ReadPanel or OnPanelEvent from acting on the same event twice.
    g_GuiRoot.RecordEvent("", 0);
  }

  // A panel event case: what is set up before, the widget and event code
  // reported, and what must follow.
  struct EventCase {
    const char* what;
    // May be null when the case needs no preparation; RunEventCases tests it before the call. The
    // check below is called untested, so each case must supply one.
    std::function<void()> before;
    const char* widget;
    int code;
    std::function<void()> check;
  };
  // The cases run in order on one node and build on each other: each starts from the state, the
  // widgets and the dialog answer that the one before left. Inserting, removing or moving a case
  // can therefore change what later ones must expect.
  template <class Owner, size_t N>
  static void RunEventCases(Owner* owner, const EventCase (&cases)[N]) {
    for (const EventCase& test : cases) {
      // The trace puts the case's description into its failures. A fatal assertion inside a check
      // ends that check alone, and the following cases still run.
      SCOPED_TRACE(test.what);
      if (test.before) test.before();
      Report(owner, test.widget, test.code);
      test.check();
    }
  }

  // Gives the list's texts from the first row to the last, so comparing with a vector checks order
  // and count too. An empty list gives an empty vector.
  static std::vector<std::string> Items(const char* listId) {
    std::vector<std::string> items;
    for (int i = 0; i < g_GuiRoot.GetItemCountById(listId); ++i)
      items.push_back(g_GuiRoot.GetItemById(listId, i));
    return items;
  }

  // The log so far; it starts again empty.
  std::string Log() const {
    // Closing first makes sure that everything logged is in the file before it is read. Since
    // reopening drops the old text, a second call sees just the messages logged after the first.
    g_Log.Close();
    const std::string text = test::ReadFile(logPath);
    g_Log.Open(logPath.c_str());
    return text;
  }

  std::string keptFolder, logPath;
  // What the next file dialog returns. It stays until a case changes it, so a case that opens a
  // dialog without setting it gets the previous choice again.
  std::string answer;
  // Titles of the dialogs opened, in order. They pile up until a case clears them, which is how a
  // case shows that no dialog, or exactly one, was opened.
  std::vector<std::string> asked;
};

// ---- Terrain ------------------------------------------------------------------------

TEST_F(LandscapePanelTest, TheTerrainPanelShowsTheGridAndFogAndHides) {
  LoadPanel("Terra", "IDD_Terra");
  Terrain* terrain = MakeTerrain();
  terrain->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_Terra"));
  struct Box {
    const char* id;
    const char* text;
    int style;
  } boxes[] = {{"IDNE_ClX", "18", EditBox::kUnsignedInteger},
               {"IDNE_ClZ", "18", EditBox::kUnsignedInteger},
               {"IDNE_SzX", "120.00", EditBox::kUnsignedDecimal},
               {"IDNE_SzZ", "120.00", EditBox::kUnsignedDecimal},
               {"IDTR_fgDist", "300.000", EditBox::kUnsignedDecimal}};
  // The texts fix the number format as well as the value: whole cell counts, two decimals for
  // sizes and three for the fog distance.
  for (const Box& box : boxes) {
    EXPECT_STREQ(box.text, g_GuiRoot.GetTextById(box.id)) << box.id;
    EXPECT_EQ(box.style, g_GuiRoot.GetStyleById(box.id)) << box.id;
  }
  // Row i stands for a square brush of 2i + 1 points a side, so row 3 is 7x7.
  EXPECT_EQ((std::vector<std::string>{"1x1", "3x3", "5x5", "7x7"}), Items("IDTR_BrushSz"));
  EXPECT_EQ(0, g_GuiRoot.GetSelectionById("IDTR_BrushSz"));
  // A new terrain already has its base layer, which the list leaves out. List row n is therefore
  // layer n + 1, a shift that the layer cases of the next test rely on.
  EXPECT_TRUE(Items("IDTR_TexList").empty()) << "layer 0 is not listed";
  EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDTR_Load"));
  EXPECT_STREQ("none", g_GuiRoot.GetImageById("IDTR_Tex").name);

  // The sliders show hundredths with the fraction dropped: 0.999 gives 99.9 and so 99. The alpha
  // of 0.3 is chosen to differ from the opaque 1.0 that the swatch must show.
  terrain->fogColor = Color4(0.25f, 0.5f, 0.999f, 0.3f);
  terrain->isFogged = false;
  // ReadPanel also carries values from the node to the widgets, so fields set directly in code
  // appear without reopening the panel.
  terrain->ReadPanel();
  EXPECT_EQ(25, g_GuiRoot.GetValueById("IDTR_FGR"));
  EXPECT_EQ(50, g_GuiRoot.GetValueById("IDTR_FGG"));
  EXPECT_EQ(99, g_GuiRoot.GetValueById("IDTR_FGB")) << "truncated";
  const Color4 swatch = g_GuiRoot.GetColorById("IDTR_FGCLR");
  EXPECT_FLOAT_EQ(0.5f, swatch.g);
  EXPECT_FLOAT_EQ(1.0f, swatch.a) << "the swatch is opaque";
  EXPECT_EQ(0, g_GuiRoot.GetCheckedById("IDTR_fgEnable"));

  terrain->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_Terra"));
}

TEST_F(LandscapePanelTest, TheTerrainPanelRoutesToTheEditingTools) {
  LoadPanel("Terra", "IDD_Terra");
  Terrain* terrain = MakeTerrain();
  terrain->OpenPanel(1);
  auto setText = [](const char* id, const char* text) { g_GuiRoot.SetTextById(id, text); };
  // Fills the four grid boxes and nothing more; the terrain changes when IDTR_ReBuild is reported.
  auto setGrid = [&](const char* x, const char* z, const char* w, const char* d) {
    setText("IDNE_ClX", x);
    setText("IDNE_ClZ", z);
    setText("IDNE_SzX", w);
    setText("IDNE_SzZ", d);
  };
  // Checks the terrain and that the boxes agree with it. After a refused rebuild this proves two
  // things: the old grid is kept, and the rejected text has been replaced by the values in force.
  auto gridIs = [&](const char* what, int x, int z, float w, float d) {
    EXPECT_EQ(x, terrain->NumX) << what;
    EXPECT_EQ(z, terrain->NumZ) << what;
    EXPECT_FLOAT_EQ(w, terrain->sizeX) << what;
    EXPECT_FLOAT_EQ(d, terrain->sizeZ) << what;
    char text[32];
    snprintf(text, sizeof text, "%i", x);
    EXPECT_STREQ(text, g_GuiRoot.GetTextById("IDNE_ClX")) << what;
    // Sizes are shown with two decimals, so a depth of 30.5 must read "30.50".
    snprintf(text, sizeof text, "%4.2f", static_cast<double>(d));
    EXPECT_STREQ(text, g_GuiRoot.GetTextById("IDNE_SzZ")) << what;
  };
  // The layer cases go from one layer to three, then delete layer 1 and leave two. The grid cases
  // after the successful rebuild all expect 20 by 10 cells and 40 by 30.5, because each of them is
  // refused.
  const EventCase cases[] = {
      {"add a layer", [&] { answer = "/pictures/Sand.bmp"; }, "IDTR_Add", 2,
       [&] {
         // The base layer counts too, so the first added picture makes two layers and becomes
         // layer 1, shown in row 0.
         EXPECT_EQ(2, terrain->layerCount);
         EXPECT_EQ(1, terrain->currentLayer);
         EXPECT_EQ((std::vector<std::string>{"Sand.bmp"}), Items("IDTR_TexList"));
         EXPECT_EQ(0, g_GuiRoot.GetSelectionById("IDTR_TexList"));
         EXPECT_STREQ("Sand.bmp", g_GuiRoot.GetTextById("IDTR_Load"));
         EXPECT_STREQ("Sand.bmp", g_GuiRoot.GetImageById("IDTR_Tex").name);
       }},
      {"add a second by Enter", [&] { answer = "/pictures/Rock.bmp"; }, "IDTR_Add", 5,
       [&] {
         EXPECT_EQ((std::vector<std::string>{"Sand.bmp", "Rock.bmp"}), Items("IDTR_TexList"));
         EXPECT_EQ(2, terrain->currentLayer);
       }},
      {"a cancelled add", [&] { answer = ""; }, "IDTR_Add", 2, [&] { EXPECT_EQ(3, terrain->layerCount); }},
      {"the list chooses the current layer", [] { g_GuiRoot.SetSelectionById("IDTR_TexList", 0); },
       "IDTR_TexList", 10,
       [&] {
         // Row 0 is chosen and layer 1 becomes current, one more than the row because of the
         // unlisted base layer.
         EXPECT_EQ(1, terrain->currentLayer);
         EXPECT_STREQ("Sand.bmp", g_GuiRoot.GetTextById("IDTR_Load"));
       }},
      {"reload the current layer", [&] { answer = "/pictures/Earth.bmp"; }, "IDTR_Load", 2,
       [&] {
         // Reloading replaces the picture in place: the layer keeps its number and its row, and
         // Rock.bmp is untouched.
         EXPECT_STREQ("Earth.bmp", terrain->layers[1].TexName);
         EXPECT_EQ((std::vector<std::string>{"Earth.bmp", "Rock.bmp"}), Items("IDTR_TexList"));
       }},
      {"delete the current layer", nullptr, "IDTR_Del", 2,
       [&] {
         // Deleting layer 1 moves Rock.bmp up into its place, but it is not made current. The -1
         // means no layer is chosen, which is why the next case's reload must not open a dialog.
         EXPECT_EQ(2, terrain->layerCount);
         EXPECT_EQ((std::vector<std::string>{"Rock.bmp"}), Items("IDTR_TexList"));
         EXPECT_EQ(-1, terrain->currentLayer) << "layer 1 was the current one";
         EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDTR_Load"));
       }},
      {"reload without a current layer asks nothing", [&] { asked.clear(); }, "IDTR_Load", 2,
       [&] { EXPECT_TRUE(asked.empty()); }},
      {"the brush size from the drop-down", [] { g_GuiRoot.SetSelectionById("IDTR_BrushSz", 2); },
       "IDTR_BrushSz", 11, [&] { EXPECT_EQ(2, terrain->brushIndex); }},
      {"the brush size from a list step", [] { g_GuiRoot.SetSelectionById("IDTR_BrushSz", 3); },
       "IDTR_BrushSz", 10, [&] { EXPECT_EQ(3, terrain->brushIndex); }},
      {"rebuild the grid", [&] { setGrid("20", "10", "40", "30.5"); }, "IDTR_ReBuild", 2,
       [&] { gridIs("rebuilt", 20, 10, 40.0f, 30.5f); }},
      {"a count of 0 rewrites the boxes", [&] { setGrid("0", "12", "50", "50"); }, "IDTR_ReBuild", 2,
       [&] { gridIs("count 0", 20, 10, 40.0f, 30.5f); }},
      {"a count of 1 is refused", [&] { setGrid("12", "1", "50", "50"); }, "IDTR_ReBuild", 5,
       [&] { gridIs("count 1", 20, 10, 40.0f, 30.5f); }},
      {"a count above 513 is refused", [&] { setGrid("514", "12", "50", "50"); }, "IDTR_ReBuild", 2,
       [&] { gridIs("count 514", 20, 10, 40.0f, 30.5f); }},
      {"a negative size is refused", [&] { setGrid("12", "12", "-5", "50"); }, "IDTR_ReBuild", 2,
       [&] { gridIs("size -5", 20, 10, 40.0f, 30.5f); }},
      {"text that is no number", [&] { setGrid("twelve", "12", "50", "50"); }, "IDTR_ReBuild", 2,
       [&] { gridIs("no number", 20, 10, 40.0f, 30.5f); }},
      {"the red fog slider", [] { g_GuiRoot.SetValueById("IDTR_FGR", 30); }, "IDTR_FGR", 8,
       [&] { EXPECT_FLOAT_EQ(0.3f, terrain->fogColor.r); }},
      {"the blue fog slider", [] { g_GuiRoot.SetValueById("IDTR_FGB", 100); }, "IDTR_FGB", 8,
       [&] {
         // Slider position 100 becomes 1.0. Green must still hold its starting 0.5, so moving one
         // slider does not disturb another channel.
         EXPECT_FLOAT_EQ(1.0f, terrain->fogColor.b);
         EXPECT_FLOAT_EQ(0.5f, terrain->fogColor.g);
       }},
      {"the swatch opens the picker on the fog colour", nullptr, "IDTR_FGCLR", 12,
       [&] {
         EXPECT_EQ(1, g_GuiRoot.modalMode);
         EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_ColorPicker"));
         // Updating the open picker writes its colour into the fog colour. The colour staying at
         // the 0.3 and 1.0 set by the slider cases shows that the picker was started from it.
         g_GuiRoot.UpdateColorPicker();
         EXPECT_FLOAT_EQ(0.3f, terrain->fogColor.r) << "the picker starts on it";
         EXPECT_FLOAT_EQ(1.0f, terrain->fogColor.b);
         // The cancel goes straight to the GUI root because the picker, not the terrain's panel,
         // reads it. Modal mode must be back at 0 before the later cases report to the panel.
         g_GuiRoot.RecordEvent("IDD_CPKR_CANCEL", 2);
         g_GuiRoot.UpdateColorPicker();
         EXPECT_EQ(0, g_GuiRoot.modalMode);
       }},
      {"the fog box turns it off", nullptr, "IDTR_fgEnable", 2, [&] { EXPECT_FALSE(terrain->isFogged); }},
      {"and on", nullptr, "IDTR_fgEnable", 2, [&] { EXPECT_TRUE(terrain->isFogged); }},
      {"the fog distance", [&] { setText("IDTR_fgDist", "123.5"); }, "IDTR_fgDist", 5,
       [&] { EXPECT_FLOAT_EQ(123.5f, terrain->fgDistance); }},
      {"a distance that is no number", [&] { setText("IDTR_fgDist", "far"); }, "IDTR_fgDist", 5,
       [&] { EXPECT_FLOAT_EQ(0.0f, terrain->fgDistance); }},
      {"an infinite distance", [&] { setText("IDTR_fgDist", "inf"); }, "IDTR_fgDist", 5,
       [&] { EXPECT_FLOAT_EQ(0.0f, terrain->fgDistance); }},
      {"the distance box without Enter", [&] { setText("IDTR_fgDist", "77"); }, "IDTR_fgDist", 2,
       [&] { EXPECT_FLOAT_EQ(0.0f, terrain->fgDistance); }},
  };
  RunEventCases(terrain, cases);
}

// A box flips on the press, before the release that reports it: the tool
// follows what the boxes showed.
TEST_F(LandscapePanelTest, TheToolBoxesChooseAndClearTheTerrainTool) {
  LoadPanel("Terra", "IDD_Terra");
  Terrain* terrain = MakeTerrain();
  terrain->OpenPanel(1);
  terrain->ReadPanel();
  test::EditorInputEvents input;
  uint64_t now = 1000000;
  // The clock reads the local variable by reference, so it has to be removed before this test
  // returns.
  SetClockSource([&] { return now; }, 500);
  // The collector lays out its rollouts when it is drawn.
  BeginFrame(0);
  g_GuiRoot.Render();
  EndFrame();
  // Down, held, up (the release reaches the box), idle: the panel reads
  // every step, as the editor does.
  auto click = [&](const char* boxId) {
    BaseWidget* box = g_GuiRoot.FindWidget(boxId);
    float x = 0, y = 0;
    box->GetAbsPos(x, y);
    // Four pixels in from the left edge and halfway down puts the pointer inside the box.
    x += 4;
    y += box->GetHeight() / 2;
    // The record holds the position twice: as a fraction of the 1024 by 768 window, then in
    // pixels.
    const PointerRecord pointer{x / 1024.0f, y / 768.0f, x, y};
    for (int step = 0; step < 4; ++step) {
      now += 1000;
      // The button changes on steps 0 and 2 alone; steps 1 and 3 poll with nothing new, giving the
      // held and idle steps.
      if (step == 0 || step == 2) test::EditorInputEvents::Button(step == 0);
      test::EditorInputEvents::Poll();
      // The GUI takes the input before the panel reads its event, so a release is acted on within
      // the same step.
      g_GuiRoot.UpdateInput(pointer, true);
      terrain->OnPanelEvent();
    }
    // A final read brings the boxes into line with the tool the terrain ended up with, which the
    // checks below compare.
    terrain->ReadPanel();
  };
  // The cases follow on from each other: each of the first three switches to another tool, and the
  // second click on IDTR_Dn clears it. Tool -1 means none, and the terrain is then no longer busy.
  struct Case {
    const char* box;
    int tool;
    bool busy;
  } cases[] = {{"IDTR_Up", 0, true}, {"IDTR_Paint", 2, true}, {"IDTR_Dn", 1, true}, {"IDTR_Dn", -1, false}};
  for (const Case& test : cases) {
    click(test.box);
    EXPECT_EQ(test.tool, terrain->toolMode) << test.box;
    EXPECT_EQ(test.busy, terrain->editorBusy) << test.box;
    const char* boxes[] = {"IDTR_Up", "IDTR_Dn", "IDTR_Paint"};
    // A box's place in the array is its tool number. With a tool chosen exactly one box is
    // checked; with -1 no index matches and all three must be clear.
    for (int tool = 0; tool < 3; ++tool)
      EXPECT_EQ(test.tool == tool ? 1 : 0, g_GuiRoot.GetCheckedById(boxes[tool]))
          << test.box << " " << boxes[tool];
  }
  SetClockSource(nullptr, 0);
}

// ---- Decals ------------------------------------------------------------------------------

TEST_F(LandscapePanelTest, TheDecalPanelAddsCopiesPicturesAndFades) {
  LoadPanel("GFX_TerraDecals", "IDD_TerraDecals");
  Terrain* terrain = MakeTerrain();
  Decals* decals = Attach<Decals>(terrain);
  decals->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_TerraDecals"));
  EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDTDC_Load"));
  // 204 characters, more than a texture name can hold, so the cut falls within the run of p and
  // the extension is lost.
  const std::string longName = std::string(200, 'p') + ".tga";
  const EventCase cases[] = {
      {"a picture needs a decal", [&] { asked.clear(); }, "IDTDC_Load", 2,
       [&] { EXPECT_TRUE(asked.empty()); }},
      {"add", nullptr, "IDTDC_Add", 2,
       [&] {
         ASSERT_EQ(1u, decals->decals.size());
         EXPECT_EQ(0, decals->selectedDecal);
         // Adding a decal also selects it and puts the node into its editing state.
         EXPECT_TRUE(decals->editorBusy);
         // The list writes a missing picture with an underscore, while the load button writes it
         // with a space.
         EXPECT_EQ((std::vector<std::string>{"Not_Loaded"}), Items("IDTDC_TexList"));
         EXPECT_EQ(0, g_GuiRoot.GetSelectionById("IDTDC_TexList"));
       }},
      {"its picture", [&] { answer = "/pictures/Crack.tga"; }, "IDTDC_Load", 2,
       [&] {
         // The titles were cleared in the first case and adding opens no dialog, so exactly one
         // title is expected here.
         EXPECT_EQ((std::vector<std::string>{"Select Texture"}), asked);
         EXPECT_STREQ("Crack.tga", decals->decals[0].texture.name);
         EXPECT_STREQ("Crack.tga", g_GuiRoot.GetTextById("IDTDC_Load"));
         EXPECT_STREQ("Crack.tga", g_GuiRoot.GetImageById("IDTDC_Tex").name);
       }},
      {"its alpha", [] { g_GuiRoot.SetValueById("IDTDC_Alpha", 40); }, "IDTDC_Alpha", 8,
       [&] {
         EXPECT_FLOAT_EQ(0.4f, decals->decals[0].alpha);
         // The decal's triangles must exist right after the slider event, without waiting for a
         // frame to be drawn.
         EXPECT_GT(decals->decals[0].triangleCount, 0) << "rebuilt at once";
       }},
      {"copy", nullptr, "IDTDC_Copy", 5,
       [&] {
         // A copy takes the picture but not the alpha: the source is at 0.4 and the copy starts at
         // 1.0. The copy becomes the selected decal, so the next case loads its picture into decal
         // 1.
         ASSERT_EQ(2u, decals->decals.size());
         EXPECT_EQ(1, decals->selectedDecal);
         EXPECT_FLOAT_EQ(1.0f, decals->decals[1].alpha);
         EXPECT_EQ((std::vector<std::string>{"Crack.tga", "Crack.tga"}), Items("IDTDC_TexList"));
       }},
      {"a long picture name is cut to its field", [&] { answer = "/pictures/" + longName; }, "IDTDC_Load", 2,
       [&] {
         // One place of the field is kept for the terminating zero, which leaves 127 characters,
         // the number the log message gives.
         EXPECT_EQ(std::string(TextureHandle::NameLength - 1, 'p'), decals->decals[1].texture.name);
         EXPECT_NE(std::string::npos, Log().find("cut to 127 characters"));
       }},
      {"the list selects", [] { g_GuiRoot.SetSelectionById("IDTDC_TexList", 0); }, "IDTDC_TexList", 10,
       [&] {
         EXPECT_EQ(0, decals->selectedDecal);
         EXPECT_STREQ("Crack.tga", g_GuiRoot.GetTextById("IDTDC_Load"));
       }},
      {"delete", nullptr, "IDTDC_Del", 2,
       [&] {
         // Decal 0 goes and the copy moves into its index. Nothing is selected afterwards, so the
         // next case's slider must leave the copy's alpha at 1.0.
         ASSERT_EQ(1u, decals->decals.size());
         EXPECT_EQ(-1, decals->selectedDecal);
         EXPECT_EQ(-1, g_GuiRoot.GetSelectionById("IDTDC_TexList"));
         EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDTDC_Load"));
       }},
      {"the slider without a decal", [] { g_GuiRoot.SetValueById("IDTDC_Alpha", 10); }, "IDTDC_Alpha", 8,
       [&] { EXPECT_FLOAT_EQ(1.0f, decals->decals[0].alpha); }},
  };
  RunEventCases(decals, cases);
  decals->selectedDecal = 0;
  // 0.555 is 55.5 hundredths, and the slider shows 55 because the fraction is dropped, not
  // rounded.
  decals->decals[0].alpha = 0.555f;
  decals->ReadPanel();
  EXPECT_EQ(55, g_GuiRoot.GetValueById("IDTDC_Alpha"));
  EXPECT_EQ(1, g_GuiRoot.GetCheckedById("IDTDC_ED"));
}

// ---- Grass ----------------------------------------------------------------------------------

TEST_F(LandscapePanelTest, TheGrassPanelEditsLayersAndTheBrush) {
  LoadPanel("GFX_TerraGrass", "IDD_TerraGrass");
  Terrain* terrain = MakeTerrain();
  Grass* grass = Attach<Grass>(terrain);
  grass->OpenPanel(1);
  EXPECT_EQ(Grass::MaxDensity, g_GuiRoot.GetRangeById("IDTG_Brush"));
  EXPECT_EQ(5, g_GuiRoot.GetValueById("IDTG_Brush"));
  const char* sizes[] = {"IDTG_MinHgt", "IDTG_MaxHgt", "IDTG_MinWd", "IDTG_MaxWd"};
  // Compares the four boxes in the order of the array above: both heights, then both widths. The
  // style matters as much as the text, since the boxes are read-only while no layer is selected.
  auto sizesShow = [&](std::vector<std::string> texts, int style) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(texts[i], g_GuiRoot.GetTextById(sizes[i])) << sizes[i];
      EXPECT_EQ(style, g_GuiRoot.GetStyleById(sizes[i])) << sizes[i];
    }
  };
  sizesShow({"", "", "", ""}, EditBox::kReadOnly);
  const EventCase cases[] = {
      {"a cancelled add", [&] { answer = ""; }, "IDTG_Add", 2, [&] { EXPECT_TRUE(grass->layers.empty()); }},
      {"add a layer", [&] { answer = "/pictures/Tuft.tga"; }, "IDTG_Add", 2,
       [&] {
         // The new layer is selected at once, so its starting sizes fill the boxes and they become
         // editable.
         ASSERT_EQ(1u, grass->layers.size());
         EXPECT_EQ(0, grass->selectedLayer);
         EXPECT_EQ((std::vector<std::string>{"Tuft.tga"}), Items("IDTG_TexList"));
         EXPECT_STREQ("Tuft.tga", g_GuiRoot.GetTextById("IDTG_Load"));
         sizesShow({"1.500", "1.500", "1.000", "1.000"}, EditBox::kUnsignedDecimal);
       }},
      {"reload its picture",
       [&] {
         answer = "/pictures/Reed.tga";
         // Both add cases before this one opened a dialog, so their titles are dropped to leave
         // just the reload's.
         asked.clear();
       },
       "IDTG_Load", 5,
       [&] {
         EXPECT_EQ((std::vector<std::string>{"SelectTexture"}), asked);
         EXPECT_STREQ("Reed.tga", grass->layers[0].texture.name);
         EXPECT_EQ((std::vector<std::string>{"Reed.tga"}), Items("IDTG_TexList"));
       }},
      {"the brush", [] { g_GuiRoot.SetValueById("IDTG_Brush", 12); }, "IDTG_Brush", 8,
       [&] { EXPECT_EQ(12, grass->brush); }},
      {"a height entered builds with it",
       [&] {
         // Grass has to be painted before the height changes, or there would be no tufts to
         // rebuild. The brush of 12 from the previous case sets how many this point gets.
         grass->PaintPoint(3, 4);
         g_GuiRoot.SetTextById("IDTG_MaxHgt", "2.5");
       },
       "IDTG_MaxHgt", 5,
       [&] {
         EXPECT_FLOAT_EQ(2.5f, grass->layers[0].MaxHgt);
         EXPECT_FLOAT_EQ(1.5f, grass->layers[0].MinHgt);
         // Each tuft takes 12 vertices, so the 12 tufts of the brush make 144.
         const std::vector<MeshVertex> tufts =
             ReadVertices(grass->layers[0].chunks[0].vertexBuffer, 0, 12 * 12);
         ASSERT_EQ(12u * 12u, tufts.size()) << "12 tufts of the brush";
         bool taller = false;
         // Both heights were 1.5 before the edit, so a vertex above that shows the new maximum was
         // used. One is enough because the minimum is still 1.5.
         for (const MeshVertex& vertex : tufts) taller = taller || vertex.y > 1.5f;
         EXPECT_TRUE(taller);
       }},
      {"a width that is no number", [] { g_GuiRoot.SetTextById("IDTG_MinWd", "wide"); }, "IDTG_MinWd", 5,
       [&] { EXPECT_FLOAT_EQ(0.0f, grass->layers[0].MinWd); }},
      {"or no finite one",
       [] {
         g_GuiRoot.SetTextById("IDTG_MinWd", "inf");
         g_GuiRoot.SetTextById("IDTG_MaxWd", "nan");
       },
       "IDTG_MaxWd", 5,
       [&] {
         // Text such as "inf" and "nan" parses as a number but not a finite one, and must end as 0
         // like text that does not parse.
         EXPECT_FLOAT_EQ(0.0f, grass->layers[0].MinWd);
         EXPECT_FLOAT_EQ(0.0f, grass->layers[0].MaxWd);
       }},
      {"the list selects", [] { g_GuiRoot.SetSelectionById("IDTG_TexList", 0); }, "IDTG_TexList", 10,
       [&] { EXPECT_EQ(0, grass->selectedLayer); }},
      {"delete", nullptr, "IDTG_Del", 2,
       [&] {
         // With the last layer gone the selection is -1 and the boxes return to the blank,
         // read-only state they had at the start.
         EXPECT_TRUE(grass->layers.empty());
         EXPECT_EQ(-1, grass->selectedLayer);
         EXPECT_TRUE(Items("IDTG_TexList").empty());
         sizesShow({"", "", "", ""}, EditBox::kReadOnly);
         EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDTG_Load"));
       }},
      {"reload needs a layer", [&] { asked.clear(); }, "IDTG_Load", 2, [&] { EXPECT_TRUE(asked.empty()); }},
  };
  RunEventCases(grass, cases);
}

// ---- Read every frame ---------------------------------------------------------------------

// The editor reads the selection's panel every frame: a slider moved to any
// position stays there, and a size box the user has not edited leaves the
// size unrounded while an edited one gives its number.
TEST_F(LandscapePanelTest, PanelsReadEveryFrameKeepWhatTheUserSetAndSaw) {
  LoadPanel("Terra", "IDD_Terra");
  LoadPanel("GFX_TerraDecals", "IDD_TerraDecals");
  LoadPanel("GFX_TerraGrass", "IDD_TerraGrass");
  Terrain* terrain = MakeTerrain();
  Decals* decals = Attach<Decals>(terrain);
  Grass* grass = Attach<Grass>(terrain);
  // The sliders and size boxes act on a selected item, so a decal and a grass layer must exist
  // first.
  decals->AddDecal();
  grass->AddLayer("Tuft.tga");
  struct SliderCase {
    const char* slider;
    std::function<void()> read;
    std::function<void()> report;
  } sliders[] = {
      {"IDTR_FGR", [&] { terrain->ReadPanel(); }, [&] { Report(terrain, "IDTR_FGR", 8); }},
      {"IDTR_FGB", [&] { terrain->ReadPanel(); }, [&] { Report(terrain, "IDTR_FGB", 8); }},
      {"IDTDC_Alpha", [&] { decals->ReadPanel(); }, [&] { Report(decals, "IDTDC_Alpha", 8); }},
  };
  for (const SliderCase& test : sliders) {
    std::string moved;
    // All 101 positions are tried because hundredths are rarely exact in binary. Position 29, for
    // example, is stored as slightly less than 0.29, and simply dropping the fraction of 28.99999
    // would move the slider back to 28.
    for (int position = 0; position <= 100; ++position) {
      g_GuiRoot.SetValueById(test.slider, position);
      test.report();
      test.read();
      // Failing positions are gathered into one text, so a single failure lists them instead of
      // stopping at the first.
      if (g_GuiRoot.GetValueById(test.slider) != position) moved += " " + std::to_string(position);
    }
    EXPECT_EQ("", moved) << test.slider << " jumps back from these positions";
  }

  // The box shows three decimals, "1.235". Taking that text back on a frame without an edit would
  // change the height to 1.235, so the stored 1.23456 must survive the read.
  grass->layers[0].MaxHgt = 1.23456f;
  grass->OpenPanel(1);
  EXPECT_STREQ("1.235", g_GuiRoot.GetTextById("IDTG_MaxHgt"));
  grass->ReadPanel();
  EXPECT_FLOAT_EQ(1.23456f, grass->layers[0].MaxHgt) << "not edited";
  // Emptying the box counts as an edit and gives 0, unlike text left as the panel wrote it.
  g_GuiRoot.SetTextById("IDTG_MaxHgt", "");
  grass->ReadPanel();
  EXPECT_FLOAT_EQ(0.0f, grass->layers[0].MaxHgt) << "emptied";
  g_GuiRoot.SetTextById("IDTG_MaxHgt", "2.5");
  grass->ReadPanel();
  EXPECT_FLOAT_EQ(2.5f, grass->layers[0].MaxHgt) << "typed";
}

// ---- ProjTexture ------------------------------------------------------------------------

TEST_F(LandscapePanelTest, TheProjectedTexturePanelChoosesLayersAndTheTile) {
  LoadPanel("GFX_OceanProj", "IDD_OceanProj");
  // This node is made through its descriptor and attached to no parent, so the test itself
  // releases and destroys it at the end.
  ProjTexture* projection = static_cast<ProjTexture*>(ProjTexture::Descriptor()->Create());
  projection->AttachTo(nullptr);
  projection->OpenPanel(1);
  EXPECT_STREQ("cannon_plat.tga", g_GuiRoot.GetTextById("IDD_OcPrjTex"));
  EXPECT_STREQ("water.ifl", g_GuiRoot.GetTextById("IDD_OcPrjTex2"));
  EXPECT_STREQ("1.00", g_GuiRoot.GetTextById("IDD_OcPrjTile"));
  EXPECT_EQ(0, g_GuiRoot.GetCheckedById("IDD_OcPrjU2"));
  // An unusable tile falls back to 1, where the fog distance and grass sizes fall back to 0.
  // "1e40" is a valid number but lies beyond the largest float, about 3.4e38, so it counts as
  // infinite.
  const EventCase cases[] = {
      {"the tile", [] { g_GuiRoot.SetTextById("IDD_OcPrjTile", "2.5"); }, "IDD_OcPrjTile", 5,
       [&] { EXPECT_FLOAT_EQ(2.5f, projection->sec_layer_tile); }},
      {"a tile that is no number is 1", [] { g_GuiRoot.SetTextById("IDD_OcPrjTile", "big"); },
       "IDD_OcPrjTile", 5, [&] { EXPECT_FLOAT_EQ(1.0f, projection->sec_layer_tile); }},
      {"an infinite tile is 1", [] { g_GuiRoot.SetTextById("IDD_OcPrjTile", "1e40"); }, "IDD_OcPrjTile", 5,
       [&] { EXPECT_FLOAT_EQ(1.0f, projection->sec_layer_tile); }},
      {"the tile box without Enter", [] { g_GuiRoot.SetTextById("IDD_OcPrjTile", "3"); }, "IDD_OcPrjTile", 2,
       [&] { EXPECT_FLOAT_EQ(1.0f, projection->sec_layer_tile); }},
      {"the second layer on", nullptr, "IDD_OcPrjU2", 2, [&] { EXPECT_TRUE(projection->use_secondLayer); }},
      {"and off", nullptr, "IDD_OcPrjU2", 2, [&] { EXPECT_FALSE(projection->use_secondLayer); }},
      {"the first layer's picture", [&] { answer = CurrentFolder() + "/Data/Textures/Decals/Ship.tga"; },
       "IDD_OcPrjTex", 2,
       [&] {
         // A picture below the working folder is stored as a bare name and a relative folder with
         // its closing slash. A picture from elsewhere has no such folder, and the last case
         // expects the stored path to stay as it was.
         EXPECT_STREQ("Ship.tga", projection->first_layer_name);
         EXPECT_STREQ("Data/Textures/Decals/", projection->first_layer_path);
         EXPECT_STREQ("Ship.tga", g_GuiRoot.GetTextById("IDD_OcPrjTex"));
       }},
      {"the second layer's picture", [&] { answer = CurrentFolder() + "/Data/Textures/Foam.ifl"; },
       "IDD_OcPrjTex2", 5,
       [&] {
         EXPECT_STREQ("Foam.ifl", projection->second_layer_name);
         EXPECT_STREQ("Data/Textures/", projection->second_layer_path);
         // Each layer keeps its own name, so choosing the second picture must not touch the first.
         EXPECT_STREQ("Ship.tga", projection->first_layer_name);
       }},
      {"a picture outside the working folder", [&] { answer = "/elsewhere/Ship.tga"; }, "IDD_OcPrjTex", 2,
       [&] { EXPECT_STREQ("Data/Textures/Decals/", projection->first_layer_path); }},
  };
  RunEventCases(projection, cases);
  // The node is released and destroyed while the device still exists, before TearDown takes that
  // down.
  projection->Release();
  DestroyGfx(projection);
}

// ---- SkyBox ------------------------------------------------------------------------------

TEST_F(LandscapePanelTest, TheSkyBoxPanelListsTheSidesAndChoosesTheirPictures) {
  LoadPanel("SkyBox", "IDD_SkyBox");
  SkyBox* sky = Make<SkyBox>();
  sky->OpenPanel(1);
  // The row is also the index into the sides: row 0 is the front and row 3 the left, as the cases
  // below use them.
  EXPECT_EQ((std::vector<std::string>{"Front Side", "Back Side", "Right Side", "Left Side", "Up Side",
                                      "Down Side"}),
            Items("IDSB_Sides"));
  EXPECT_EQ(0, g_GuiRoot.GetSelectionById("IDSB_Sides"));
  EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDSB_Load"));
  // 304 characters, longer than a side's name field, so the stored name must lose its end.
  const std::string longName = std::string(300, 's') + ".jpg";
  const EventCase cases[] = {
      {"the front's picture", [&] { answer = "/pictures/Front.jpg"; }, "IDSB_Load", 2,
       [&] {
         EXPECT_STREQ("Front.jpg", sky->sides[0].fileName);
         EXPECT_STREQ("Front.jpg", g_GuiRoot.GetTextById("IDSB_Load"));
         EXPECT_STREQ("Front.jpg", g_GuiRoot.GetImageById("IDSB_Tex").name);
       }},
      {"the left side", [] { g_GuiRoot.SetSelectionById("IDSB_Sides", 3); }, "IDSB_Sides", 10,
       [&] {
         EXPECT_EQ(3, sky->selectedSide);
         // The button follows the chosen side, so it must not go on showing the front's picture.
         EXPECT_STREQ("Not Loaded", g_GuiRoot.GetTextById("IDSB_Load"));
       }},
      {"its picture", [&] { answer = "/pictures/Left.jpg"; }, "IDSB_Load", 5,
       [&] {
         EXPECT_STREQ("Left.jpg", sky->sides[3].fileName);
         EXPECT_STREQ("Front.jpg", sky->sides[0].fileName);
       }},
      {"a cancelled choice", [&] { answer = ""; }, "IDSB_Load", 2,
       [&] { EXPECT_STREQ("Left.jpg", sky->sides[3].fileName); }},
      {"a long name is cut to the side's field", [&] { answer = "/pictures/" + longName; }, "IDSB_Load", 2,
       [&] {
         // The last place of the field holds the terminating zero, so SideNameSize - 1 characters
         // remain, and the cut is logged.
         EXPECT_EQ(longName.substr(0, SkyBox::SideNameSize - 1), sky->sides[3].fileName);
         EXPECT_NE(std::string::npos, Log().find("SkyBox side name cut"));
       }},
      {"the front again", [] { g_GuiRoot.SetSelectionById("IDSB_Sides", 0); }, "IDSB_Sides", 10,
       [&] { EXPECT_STREQ("Front.jpg", g_GuiRoot.GetTextById("IDSB_Load")); }},
  };
  // The last case goes back to row 0 after the left side was changed three times, showing that the
  // front's name was kept and is read again on selection.
  RunEventCases(sky, cases);
}

}  // namespace
