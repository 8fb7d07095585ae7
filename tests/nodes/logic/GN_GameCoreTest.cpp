// The side-scroller: its strips' measures, the player walked by scripted key
// input through the input device, the parallax of the far background read
// back on the offscreen device, and the tile lines' cells and file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/AnimController.h"
#include "engine/assets/ModelManager.h"
#include "engine/input/InputDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/NodeTypes.h"
#include "nodes/logic/GN_GameCore.h"
#include "nodes/logic/GN_Tiled_Line.h"
#include "nodes/objects/Model.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/KeyEvents.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(0x1);
const float kFrame = 0.05f;

// A 2 x 2 picture of one colour with alpha, as a 32-bit TGA.
std::string FlatTga(uint32_t argb) {
  std::string file(18, '\0');
  file[2] = 2;
  file[12] = file[14] = 2;
  file[16] = 32;
  file[17] = 0x28;
  for (int i = 0; i < 4; ++i)
    file += std::string{static_cast<char>(argb), static_cast<char>(argb >> 8), static_cast<char>(argb >> 16),
                        static_cast<char>(argb >> 24)};
  return file;
}

template <class T>
T* Named(SceneNode* node, const char* name) {
  snprintf(node->Name, sizeof node->Name, "%s", name);
  return static_cast<T*>(node);
}

// The game's nodes in the scene's object list, the device started, the
// player's graph and the column motions in the working folder.
class GN_GameCoreTest : public test::ScreenNodeDevice {
 protected:
  void SetUp() override {
    StartScreen(256, 192);
    g_ModelManager.quiet = true;
    ASSERT_TRUE(CreateFolders(CurrentFolder() + "/Data/Meshes"));
    for (const char* file : {"Player.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
      test::WriteFile(std::string("Data/Meshes/") + file,
                      test::ReadFile(std::string(DEMO_MESHES) + "/" + file));
    test::WriteFile("Red.tga", FlatTga(0xFFFF0000));
    test::WriteFile("Clear.tga", FlatTga(0x00000000));
    SetPlaying(true);
  }
  void TearDown() override {
    g_InputDevice.Release();
    SceneManager::Instance().Objects().clear();
    ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0.0f;
    ScreenNodeDevice::TearDown();
  }

  template <class T>
  T* Add(const char* name) {
    T* node = Named<T>(Make<T>(), name);
    SceneManager::Instance().Objects().push_back(node);
    return node;
  }

  GN_Tiled_Line* AddLine(const char* name, const char* picture, std::vector<int> cells) {
    GN_Tiled_Line* line = Add<GN_Tiled_Line>(name);
    TileEntry tile;
    snprintf(tile.picture.fileName, sizeof tile.picture.fileName, "%s", picture);
    snprintf(tile.picture.folder, sizeof tile.picture.folder, "%s", "./");
    tile.texture = LoadFileTexture(tile.picture);
    line->tiles.push_back(tile);
    line->tileLine = cells;
    return line;
  }

  GN_GameCore* AddGame() {
    GN_GameCore* game = Add<GN_GameCore>("Game");
    snprintf(game->PlayerModel, sizeof game->PlayerModel, "%s", "Player");
    snprintf(game->BackLine1, sizeof game->BackLine1, "%s", "Near");
    snprintf(game->BackLine2, sizeof game->BackLine2, "%s", "Far");
    snprintf(game->GroundLine, sizeof game->GroundLine, "%s", "Ground");
    return game;
  }

  Model* AddPlayer() {
    Model* player = Add<Model>("Player");
    snprintf(player->AnimGraphName, sizeof player->AnimGraphName, "%s", "Player.eap");
    player->BuildController();
    return player;
  }

  void Walk(GN_GameCore* game, float seconds, std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode key : keys) test::PushKey(SDL_KEYDOWN, key);
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
      g_InputDevice.PollKeyboard();
      game->Update(kFrame, SceneManager::UpdateCode);
    }
    for (SDL_Scancode key : keys) test::PushKey(SDL_KEYUP, key);
  }

  // The game drawn from the camera it keeps, with a 60-degree view.
  std::vector<uint32_t> DrawFrom(GN_GameCore* game, float cameraX) {
    ViewCamera::xc = cameraX;
    D3DXMATRIX view;
    BuildLookAtMatrix(view, D3DXVECTOR3(cameraX, 0, 0), D3DXVECTOR3(cameraX, 0, 1), D3DXVECTOR3(0, 1, 0));
    g_RenderDevice.SetViewMatrix(view);
    g_RenderDevice.SetPerspective(60.0f, 0.05f, 100.0f);
    BeginFrame(0xFF000000);
    game->Render(0.0f, GN_GameCore::RenderLevel);
    return EndFrame();
  }

  // The first column, from the left, of the scanline where red gives way.
  int RedEdge(const std::vector<uint32_t>& frame, UINT row) {
    for (UINT x = 1; x < width_; ++x)
      if ((At(frame, x - 1, row) & 0xFFFFFF) == 0xFF0000 && (At(frame, x, row) & 0xFFFFFF) != 0xFF0000)
        return x;
    return -1;
  }
};

}  // namespace

TEST(GN_GameCoreGeometry, TheStripsAtAThirdOfTheScreen) {
  GN_GameCore* game = static_cast<GN_GameCore*>(GN_GameCore::Descriptor()->Create());
  const GN_GameCore::Geometry& g = game->geometry;
  const float b = 5.0f * std::tan(30.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(b, g.b, 1e-5f);
  EXPECT_NEAR(b * 1.34f * 4.0f / 3.0f, g.W, 1e-4f) << "a tile column";
  EXPECT_NEAR(0.67f, (g.b - g.u) / (2.0f * g.b), 1e-5f) << "the background over the upper 67 %";
  EXPECT_LT(g.y0, g.u);
  EXPECT_NEAR(5.0f - g.o, g.z0, 1e-6f);
  DestroyNode(game);
}

// D walks right and drags the camera 1.5 behind; A turns the player round
// and walks back; S and W move in depth within 0.01..1; K while walking plays
// "pilawalk", no key "idle".
TEST_F(GN_GameCoreTest, ScriptedKeysWalkThePlayerAndDragTheCamera) {
  ASSERT_TRUE(g_InputDevice.Init(kWindow, false));
  GN_GameCore* game = AddGame();
  Model* player = AddPlayer();
  ASSERT_NE(nullptr, player->controller);
  game->BeginPlay();
  Walk(game, 1.0f, {});
  EXPECT_EQ(0.0f, game->playerX) << "without keys the player stands";
  EXPECT_FLOAT_EQ(0.01f, game->depth);
  EXPECT_STREQ("idle", player->controller->GetCurrentNode()->Name);
  Walk(game, 4.0f, {SDL_SCANCODE_D, SDL_SCANCODE_K});
  EXPECT_NEAR(4.8f, game->playerX, 1e-3f);
  EXPECT_NEAR(game->playerX - 1.5f, ViewCamera::xc, 1e-3f);
  EXPECT_FLOAT_EQ(90.0f, ViewCamera::alpha);
  EXPECT_NEAR(game->playerX - kFrame * 1.2f, player->x, 1e-4f) << "placed before the frame's step";
  Walk(game, 0.1f, {SDL_SCANCODE_D, SDL_SCANCODE_K});
  EXPECT_STREQ("pilawalk", player->controller->GetCurrentNode()->Name);
  Walk(game, 0.1f, {});
  EXPECT_STREQ("idle", player->controller->GetCurrentNode()->Name);
  Walk(game, 1.0f, {SDL_SCANCODE_A});
  EXPECT_TRUE(game->facingLeft);
  EXPECT_NEAR(-1.0f, player->rotation._11, 1e-5f) << "turned round about Y";
  Walk(game, 3.0f, {SDL_SCANCODE_S});
  EXPECT_FLOAT_EQ(1.0f, game->depth);
  Walk(game, 3.0f, {SDL_SCANCODE_W});
  EXPECT_FLOAT_EQ(0.01f, game->depth);
}

// Nodes are taken only of the type asked for: a Clock2D named as the ground
// and the player is no line and no player.
TEST_F(GN_GameCoreTest, ANodeOfAnotherTypeIsNotTaken) {
  GN_GameCore* game = AddGame();
  Add<GN_GameCore>("Ground");
  Add<GN_GameCore>("Player");
  game->Update(0.0f, SceneManager::UpdateCode);
  EXPECT_EQ(nullptr, game->groundLine);
  EXPECT_EQ(nullptr, game->player);
  DrawFrom(game, 1.0f);
}

// The far background follows the camera at 0.8 of its speed: as the camera
// moves half a unit, its edge moves 0.4 of a unit across the screen.
TEST_F(GN_GameCoreTest, TheFarBackgroundScrollsAtEightTenths) {
  GN_GameCore* game = AddGame();
  AddLine("Far", "Red.tga", {-1, 0});
  AddLine("Near", "Clear.tga", {0});
  game->Update(0.0f, SceneManager::UpdateCode);
  ASSERT_NE(nullptr, game->farLine);
  const UINT row = 40;  // in the background band
  const int before = RedEdge(DrawFrom(game, 1.0f), row);
  const int after = RedEdge(DrawFrom(game, 1.5f), row);
  ASSERT_GT(before, 0);
  const float pixelsPerUnit = (width_ / 2.0f) / (5.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 4.0f / 3.0f);
  EXPECT_NEAR(-0.4f * pixelsPerUnit, static_cast<float>(after - before), 1.5f);
}

TEST_F(GN_GameCoreTest, TheShippedGamesLoadAndTheGroundsEmptyCellIsUntextured) {
  RegisterSceneTypes();
  ASSERT_TRUE(CreateFolders(CurrentFolder() + "/Data/Games"));
  for (const char* picture : {"Ground.tga", "Hills.tga", "Peaks.tga", "Car.tga", "Turret.tga"})
    test::WriteFile(std::string("Data/Games/") + picture,
                    test::ReadFile(std::string(SCENE_PICTURES) + "/Games/" + picture));
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  ASSERT_EQ(S_OK, scene.LoadScene((std::string(TESSARY_DATA_FOLDER) + "/Games.xml").c_str()));
  GN_GameCore* game = nullptr;
  for (SceneNode* node : scene.Objects())
    if (strcmp(node->GetDescriptor()->GetKey(), "GN_GameCore") == 0) game = static_cast<GN_GameCore*>(node);
  ASSERT_NE(nullptr, game);
  scene.StartPlay();
  scene.Update(0.0f);
  ASSERT_NE(nullptr, game->groundLine);
  ASSERT_NE(nullptr, game->player);
  ASSERT_EQ(-1, game->groundLine->TileAt(2));
  const float width = game->geometry.W;
  const uint32_t textured = At(DrawFrom(game, 0.5f * width), 128, 180) & 0xFFFFFF;
  const uint32_t empty = At(DrawFrom(game, 2.5f * width), 128, 180) & 0xFFFFFF;
  EXPECT_EQ(0xFFFFFFu, empty) << "the -1 cell";
  EXPECT_NE(0xFFFFFFu, textured);
  EXPECT_NE(0u, textured);
  scene.StopPlay();
  scene.Clear();
}

TEST(GN_Tiled_LineCells, EachColumnWrapsRoundTheLine) {
  GN_Tiled_Line* line = static_cast<GN_Tiled_Line*>(GN_Tiled_Line::Descriptor()->Create());
  line->tiles.resize(2);
  line->tileLine = {0, 1, -1, 7, -9};
  struct Case {
    int column, tile;
  } cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, -1}, {4, -1}, {5, 0}, {-1, -1}, {-4, 1}, {-5, 0}, {-6, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.tile, line->TileAt(c.column)) << c.column;
  line->tiles.clear();
  EXPECT_EQ(-1, line->TileAt(0)) << "no tiles";
  DestroyNode(line);
}

// The cursor over the line as the editor's camera sees it from above: the
// cell under it is the hover cell, and with a tile chosen and the left
// button down it takes that tile.
TEST_F(GN_GameCoreTest, TheCursorHoversAndPaintsTheCellUnderIt) {
  SetPlaying(false);
  GN_Tiled_Line* line = AddLine("Line", "Red.tga", {-1, -1, -1});
  line->tiles.push_back(line->tiles[0]);
  line->Scale = 2.0f;
  line->SetPosition(-3.0f, 0.0f, 1.0f);  // cells from x -3, -1 and 1 to 3, z 1 to 3
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 60.0f * DegreesToRadiansFactor, 1.0f, 0.05f, 100.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
  // Where a point of the ground shows, as fractions of the view, y downwards.
  auto cursorAt = [&](float x, float z) {
    D3DXMATRIX view;
    g_RenderDevice.GetViewMatrix(view);
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 point(x, 0.0f, z);
    const D3DXMATRIX toClip = view * projection;
    D3DXVec3Transform(&clip, &point, &toClip);
    MouseStep step = {};
    step.x = (clip.x / clip.w + 1.0f) / 2.0f;
    step.y = (1.0f - clip.y / clip.w) / 2.0f;
    return step;
  };
  enum Eye { kAbove, kBelowLookingDown };
  struct Case {
    const char* what;
    Eye eye;
    float x, z;
    bool tiles;
    int selected;
    bool pressed;
    int hover;
    std::vector<int> cells;
  } cases[] = {
      {"over the first cell", kAbove, -2.0f, 2.0f, true, -1, false, 0, {-1, -1, -1}},
      {"over the last cell", kAbove, 2.5f, 1.2f, true, -1, false, 2, {-1, -1, -1}},
      {"pressed with a tile chosen: painted", kAbove, 0.0f, 2.0f, true, 1, true, 1, {-1, 1, -1}},
      {"pressed without a tile chosen", kAbove, 0.0f, 2.0f, true, -1, true, 1, {-1, -1, -1}},
      {"a tile chosen, not pressed", kAbove, -2.0f, 2.0f, true, 0, false, 0, {-1, -1, -1}},
      {"beside the line", kAbove, 4.0f, 2.0f, true, 0, true, -1, {-1, -1, -1}},
      {"in front of the line", kAbove, 0.0f, 0.5f, true, 0, true, -1, {-1, -1, -1}},
      {"a line without tiles", kAbove, 0.0f, 2.0f, false, 0, true, -1, {-1, -1, -1}},
      {"the line behind the eye", kBelowLookingDown, 0.0f, 0.0f, true, 0, true, -1, {-1, -1, -1}},
  };
  const std::vector<TileEntry> tiles = line->tiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float eyeY = c.eye == kAbove ? 8.0f : -2.0f;
    D3DXMATRIX view;
    BuildLookAtMatrix(view, D3DXVECTOR3(0, eyeY, 2), D3DXVECTOR3(0, eyeY - 1, 2), D3DXVECTOR3(0, 0, 1));
    g_RenderDevice.SetViewMatrix(view);
    // Below the line the cursor is taken at the middle, where the ray's line
    // (not the ray) meets the middle cell.
    MouseStep step = c.eye == kAbove ? cursorAt(c.x, c.z) : MouseStep{0.5f, 0.5f, 0, 0, {0, 0, 0}};
    line->tileLine = {-1, -1, -1};
    line->tiles = c.tiles ? tiles : std::vector<TileEntry>();
    line->selectedTile = c.selected;
    step.buttons[0] = c.pressed;
    line->OnEditorMouse(step);
    EXPECT_EQ(line->hoverCell, c.hover);
    EXPECT_EQ(line->tileLine, c.cells);
  }
  line->tiles = tiles;
}

// "Lenght" is kept to 0..4096 cells; the tiles and cells read back as saved,
// cells naming no tile included.
TEST_F(GN_GameCoreTest, ATiledLineSavesAndLoadsBack) {
  NodeTypeRegistry::Instance().Register(GN_Tiled_Line::Descriptor());
  struct Case {
    int length;
    size_t cells;
  } cases[] = {{5, 5}, {-1, 0}, {2000000000, 4096}};
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  for (const Case& c : cases) {
    char file[1024];
    snprintf(
        file, sizeof file,
        "<Scene><NumofNodes val=\"1\"></NumofNodes><SceneObjects><Node><Name val=\"Line\"></Name>"
        "<Type val=\"GN_Tiled_Line\"></Type><Properties><Lenght val=\"%d\"></Lenght><Scale val=\"2\"></Scale>"
        "<Tile><name val=\"Red.tga\"></name><path val=\"./\"></path></Tile>"
        "<TileLine><tile val=\"0\"></tile></TileLine><TileLine><tile val=\"7\"></tile></TileLine>"
        "<TileLine><tile val=\"-9\"></tile></TileLine></Properties></Node></SceneObjects>"
        "<SceneControllers></SceneControllers></Scene>",
        c.length);
    test::WriteFile("Line.xml", file);
    for (const char* path : {"Line.xml", "SavedLine.xml"}) {
      ASSERT_EQ(S_OK, scene.LoadScene(path)) << path;
      ASSERT_EQ(1u, scene.Objects().size());
      const GN_Tiled_Line* line = static_cast<const GN_Tiled_Line*>(scene.Objects()[0]);
      ASSERT_EQ(c.cells, line->tileLine.size()) << c.length << " " << path;
      ASSERT_EQ(1u, line->tiles.size());
      EXPECT_GE(line->tiles[0].texture.index, 0);
      EXPECT_FLOAT_EQ(2.0f, line->Scale);
      const int expected[3] = {0, 7, -9};
      for (size_t i = 0; i < line->tileLine.size(); ++i)
        EXPECT_EQ(i < 3 ? expected[i] : -1, line->tileLine[i]) << i;
      ASSERT_EQ(S_OK, scene.SaveScene("SavedLine.xml"));
      scene.Clear();
    }
  }
}
