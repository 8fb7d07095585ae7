/*
 * Drives the BillBoards node from flicker stepping and vertex filling through picking, entry
 * editing, gizmo moves, power ramps and file round trips to drawn pixels. The tests in
 * BillBoardsTest write entry fields directly, run one step and read back the entries, vertices or
 * selection that result. BillBoardsPixelTest draws real frames on an offscreen device and samples
 * them. The camera, the render device and SceneManager are shared global state, so a test that
 * depends on their values sets them itself before calling the node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/objects/BillBoards.h"
#include "platform/system/System.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/objects/MadeNodes.h"
#include "tests/nodes/objects/ShippedEffectsDevice.h"
#include "tests/support/TestSupport.h"

namespace {

class BillBoardsTest : public test::MadeNodes {
 protected:
  // The entries are sized before CreateVertexBuffer runs, so the buffer is made with the final
  // count in place. A count of 0 is allowed and gives a node with nothing to draw.
  BillBoards* MakeWith(int entryCount) {
    BillBoards* node = test::MadeNodes::Make<BillBoards>();
    node->entries.resize(entryCount);
    node->CreateVertexBuffer();
    return node;
  }
  static D3DXMATRIX View(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    D3DXMATRIX view;
    BuildLookAtMatrix(view, eye, at, D3DXVECTOR3(0, 1, 0));
    return view;
  }
};

}  // namespace

TEST_F(BillBoardsTest, OneFlickerStepMovesThroughThePhases) {
  // Each row is a state before one step and the state after it. In "rising past the high level"
  // 0.8 + 0.5 overshoots, so the value stops at 1.0, the phase goes to 1 and the timer is loaded
  // with Delay_in_from, 0.25. In "pause high, over" the timer runs from 0.1 to -0.1 and the phase
  // moves on, but the overshoot is not spent on falling within the same step. "just slower" has
  // speed 1 / 0.02 = 50, so 0.01 s moves it by 0.5, whatever the width of the range.
  struct Case {
    const char* what;
    float flickTime, from, to;
    int phase;
    float value, timer, dt;
    int phaseAfter;
    float valueAfter, timerAfter;
  };
  const Case cases[] = {
      {"rising", 1.0f, 0.0f, 1.0f, 0, 0.2f, 0.0f, 0.5f, 0, 0.7f, 0.0f},
      {"rising past the high level", 1.0f, 0.0f, 1.0f, 0, 0.8f, 0.0f, 0.5f, 1, 1.0f, 0.25f},
      {"pause high, going on", 1.0f, 0.0f, 1.0f, 1, 1.0f, 0.3f, 0.2f, 1, 1.0f, 0.1f},
      {"pause high, over", 1.0f, 0.0f, 1.0f, 1, 1.0f, 0.1f, 0.2f, 2, 1.0f, -0.1f},
      {"falling", 1.0f, 0.0f, 1.0f, 2, 0.5f, 0.0f, 0.25f, 2, 0.25f, 0.0f},
      {"falling past the low level", 1.0f, 0.0f, 1.0f, 2, 0.1f, 0.0f, 0.25f, 3, 0.0f, 0.5f},
      {"pause low, over", 1.0f, 0.0f, 1.0f, 3, 0.0f, 0.05f, 0.1f, 0, 0.0f, -0.05f},
      // Direction -1: the high level lies below the low one.
      {"rising down", 1.0f, 1.0f, 0.0f, 0, 0.6f, 0.0f, 0.25f, 0, 0.35f, 0.0f},
      {"rising down past it", 1.0f, 1.0f, 0.0f, 0, 0.1f, 0.0f, 0.25f, 1, 0.0f, 0.25f},
      {"falling up past it", 1.0f, 1.0f, 0.0f, 2, 0.9f, 0.0f, 0.25f, 3, 1.0f, 0.5f},
      // Direction 0: the rise never ends.
      {"no direction", 1.0f, 0.5f, 0.5f, 0, 0.5f, 0.0f, 10.0f, 0, 0.5f, 0.0f},
      // At or below 0.01 s the speed is 100, not 1 / time.
      {"fastest flicker", 0.005f, 0.0f, 5.0f, 0, 0.0f, 0.0f, 0.01f, 0, 1.0f, 0.0f},
      {"just slower", 0.02f, 0.0f, 5.0f, 0, 0.0f, 0.0f, 0.01f, 0, 0.5f, 0.0f},
  };
  for (bool async : {true, false}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (async ? " (async)" : " (together)");
      BillBoards* node = MakeWith(3);
      node->Enable = true;
      node->Async = async;
      node->Flick_time = c.flickTime;
      node->Flick_from = c.from;
      node->Flick_to = c.to;
      node->Delay_in_from = 0.25f;
      node->Delay_in_to = 0.5f;
      // The flicker settings are assigned before this call, so what it derives from them belongs
      // to the current case and not to the node's defaults.
      node->DeriveFlicker();
      // Entry values run x, y, z, size, power, phase, value, timer; the shorter lists in later
      // tests stop after power.
      for (BillBoard& entry : node->entries) entry = {0, 0, 0, 1, 1, c.phase, c.value, c.timer};
      node->entries[2].phase = async ? 1 : 3;  // stepped on its own, or made to follow the first
      node->AdvanceFlicker(c.dt);
      // With Async on, the third entry started in another phase and steps by its own state, so
      // only the first two can match the row. With Async off, all three must end equal, which
      // shows that the third took over the first one's state.
      for (int i = 0; i < (async ? 2 : 3); ++i) {
        EXPECT_EQ(node->entries[i].phase, c.phaseAfter) << what << " " << i;
        EXPECT_NEAR(node->entries[i].value, c.valueAfter, 1e-5f) << what << " " << i;
        EXPECT_NEAR(node->entries[i].timer, c.timerAfter, 1e-5f) << what << " " << i;
      }
    }
  }
}

TEST_F(BillBoardsTest, TheFlickerResetDrawsEachEntryOrStartsTheFirstAtTheStartPower) {
  // A fixed seed makes the draw repeatable, and 50 entries are enough for each of the four phases
  // to turn up in it.
  CrtSrand(7);
  BillBoards* drawn = MakeWith(50);
  drawn->Enable = true;
  drawn->Flick_from = 0.2f;
  drawn->Flick_to = 0.8f;
  drawn->ResetFlicker();
  bool phases[4] = {};
  for (const BillBoard& entry : drawn->entries) {
    EXPECT_GE(entry.value, 0.2f);
    EXPECT_LE(entry.value, 0.8f);
    ASSERT_GE(entry.phase, 0);
    ASSERT_LE(entry.phase, 3);
    phases[entry.phase] = true;
    // The pause in phase 1 is bounded by Delay_in_from and the one in phase 3 by Delay_in_to, the
    // same pairing the stepping test expects when a pause begins. The moving phases 0 and 2 have
    // no bound checked on their timers.
    const float longest = entry.phase == 1 ? drawn->Delay_in_from : drawn->Delay_in_to;
    if (entry.phase == 1 || entry.phase == 3) {
      EXPECT_LE(entry.timer, longest);
    }
  }
  for (bool seen : phases) EXPECT_TRUE(seen);

  BillBoards* together = MakeWith(2);
  together->Enable = true;
  together->Async = false;
  // With Async off the start is not random: the first entry takes Start_pow and begins in phase 0,
  // rising.
  together->Start_pow = 0.4f;
  together->ResetFlicker();
  EXPECT_FLOAT_EQ(together->entries[0].value, 0.4f);
  EXPECT_EQ(together->entries[0].phase, 0);

  // Without entries there is no first entry to set or step.
  BillBoards* empty = MakeWith(0);
  empty->Enable = true;
  empty->Async = false;
  empty->ApplyProperties();
  empty->Update(0.1f, 0);
  EXPECT_TRUE(empty->entries.empty());
}

TEST_F(BillBoardsTest, TheColourBytesTakeTheLevelKeptToAByte) {
  // The last row fixes the order of rounding. Power 0.5 is first cut to the byte 127 and the
  // flicker value 2 then doubles it to 254, 0xFE; multiplying before the cut would give 0xFF. The
  // colour channels keep 0x7F because the flicker does not reach them.
  struct Case {
    float power, overall;
    bool flicker;
    float value;
    D3DCOLOR colour;
  };
  const Case cases[] = {
      {0.5f, 1.0f, false, 0.0f, 0x7F7F7F7F},  // 127.5 truncated
      {1.0f, 1.0f, false, 0.0f, 0xFFFFFFFF},
      {1.0f, 2.0f, false, 0.0f, 0xFFFFFFFF},  // "setPower 2" stays full, never wraps
      {0.0f, 1.0f, false, 0.0f, 0x00000000},
      {1.0f, 1.0f, true, 0.5f, 0x7FFFFFFF},  // the flicker shapes the alpha only
      {0.5f, 1.0f, true, 2.0f, 0xFE7F7F7F},
  };
  const D3DXMATRIX view = View(D3DXVECTOR3(0, 0, -5), D3DXVECTOR3(0, 0, 0));
  for (const Case& c : cases) {
    BillBoards* node = MakeWith(1);
    node->entries[0].power = c.power;
    node->entries[0].value = c.value;
    node->overallPower = c.overall;
    node->Enable = c.flicker;
    // Each entry is written as six vertices, two triangles, and FillVertices returns the number of
    // entries written, not of vertices.
    MeshVertex vertices[6];
    ASSERT_EQ(node->FillVertices(vertices, view), 1);
    for (const MeshVertex& vertex : vertices)
      EXPECT_EQ(vertex.colour, c.colour) << c.power << " " << c.overall;
  }
}

TEST_F(BillBoardsTest, TheSquaresFaceTheViewOrTurnAboutTheVerticalOnly) {
  // Looking down at 45 degrees along +X; the camera's heading alpha is 0.
  const D3DXMATRIX view = View(D3DXVECTOR3(-5, 5, 0), D3DXVECTOR3(0, 0, 0));
  // The heading is a static kept apart from the view matrix, so both must describe the same
  // camera; 0 means looking along +X.
  ViewCamera::alpha = 0.0f;
  const float half = std::sqrt(0.5f);
  struct Case {
    bool lockY;
    D3DXVECTOR3 topRight;  // the corner (1, 1) from the centre, for an edge of 2
  };
  // Looking along +X, the camera's right is -z, which gives -1 for half of the edge of 2.
  // Unlocked, the square's up is the camera's own, (0.707, 0.707, 0), tilted by the 45 degree look
  // down. Locked, up stays (0, 1, 0) and only the heading counts.
  const Case cases[] = {{false, D3DXVECTOR3(half, half, -1.0f)}, {true, D3DXVECTOR3(0.0f, 1.0f, -1.0f)}};
  for (const Case& c : cases) {
    BillBoards* node = MakeWith(3);
    node->bLockYAxis = c.lockY;
    node->SetPosition(0, 1, 0);
    D3DXMatrixRotationY(&node->rotation, D3DX_PI / 2);  // the entries' x turns onto -z
    // The quarter turn takes x = 2 to z = -2, and the node's position lifts it to the centre (0,
    // 1, -2) used below.
    node->entries[0] = {2, 0, 0, 2, 1};
    // This entry lies deeper in the view than the other two. Sorting by depth in either direction
    // would move it out of the middle, so finding the third entry at vertex 12 shows that list
    // order is kept.
    node->entries[1] = {0, 0, 5, 2, 1};  // at (5, 1, 0) in the world
    node->entries[2] = {-1, 0, 0, 2, 1};
    MeshVertex vertices[18];
    ASSERT_EQ(node->FillVertices(vertices, view), 3);
    const D3DXVECTOR3 centre(0, 1, -2);
    // Vertex 3 of each six is the top right corner, with texture coordinate (1, 0).
    const MeshVertex& corner = vertices[3];
    EXPECT_NEAR(corner.x - centre.x, c.topRight.x, 1e-5f) << c.lockY;
    EXPECT_NEAR(corner.y - centre.y, c.topRight.y, 1e-5f) << c.lockY;
    EXPECT_NEAR(corner.z - centre.z, c.topRight.z, 1e-5f) << c.lockY;
    EXPECT_FLOAT_EQ(corner.u, 1.0f);
    EXPECT_FLOAT_EQ(corner.v, 0.0f);
    EXPECT_NEAR(vertices[12 + 3].z, 1.0f + c.topRight.z, 1e-5f) << "the third entry comes third";
  }
}

TEST_F(BillBoardsTest, AnEntryAtViewDepthZeroIsLeftOutAndTheRestCloseUp) {
  const D3DXMATRIX view = View(D3DXVECTOR3(0, 0, -5), D3DXVECTOR3(0, 0, 0));
  BillBoards* node = MakeWith(3);
  node->entries[0] = {0, 0, 0, 1, 1};
  node->entries[1] = {3, 0, -5, 1, 1};  // in the eye's own plane
  node->entries[2] = {0, 2, 0, 1, 0.5f};
  MeshVertex vertices[18] = {};
  ASSERT_EQ(node->FillVertices(vertices, view), 2);
  // Vertex 6 opens the second square written, which must now be the third entry: its centre at y =
  // 2 less half its size of 1 gives 1.5, and its power of 0.5 gives the 0x7F bytes.
  EXPECT_NEAR(vertices[6].y, 1.5f, 1e-5f);
  EXPECT_EQ(vertices[6].colour, 0x7F7F7F7Fu);
}

TEST_F(BillBoardsTest, PickingTakesTheNearestEntryUnderTheCursor) {
  g_RenderDevice.videoSettings.width = 64;
  g_RenderDevice.videoSettings.height = 64;
  D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 100.0f);
  BillBoards* node = MakeWith(4);
  node->entries[0] = {0, 0, 5, 1, 1};    // behind the nearer one, in line with it
  node->entries[1] = {0, 0, -2, 1, 1};   // the nearest at the centre
  node->entries[2] = {4, 0, 0, 1, 1};    // off to the right
  // It lies on the line through the centre but at depth -10, so a plain minimum over signed depth
  // would choose it ahead of the entry at depth 8.
  node->entries[3] = {0, 0, -20, 1, 1};  // behind the eye
  // The cursor is given as fractions of the viewport, so (0.5, 0.5) is its centre.
  node->PickEntry(0.5f, 0.5f);
  EXPECT_EQ(node->selectedEntry, 1);
  // A miss clears the earlier selection to -1 instead of keeping it, and with no entry selected
  // the node itself may be drag-copied again.
  node->PickEntry(0.02f, 0.98f);
  EXPECT_EQ(node->selectedEntry, -1);
  EXPECT_TRUE(node->CanDragCopy());
}

TEST_F(BillBoardsTest, EntriesAreAddedCopiedAndDeletedOnlyWithASelection) {
  ViewCamera::xc = 1.0f;
  ViewCamera::yc = 2.0f;
  ViewCamera::zc = 3.0f;
  ViewCamera::alpha = 90.0f;  // looking along +Z
  ViewCamera::betta = 0.0f;
  BillBoards* node = MakeWith(0);
  node->SetPosition(1, 0, 0);
  node->DuplicateEntry();
  node->DeleteEntry();
  EXPECT_TRUE(node->entries.empty()) << "nothing selected: nothing copied or deleted";
  node->AddEntry();
  ASSERT_EQ(node->entries.size(), 1u);
  // The new entry appears 7 units ahead of the camera, at (1, 2, 10) in the world, and is stored
  // relative to the node at (1, 0, 0), hence (0, 2, 10).
  EXPECT_NEAR(node->entries[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(node->entries[0].y, 2.0f, 1e-4f);
  EXPECT_NEAR(node->entries[0].z, 10.0f, 1e-4f);
  EXPECT_EQ(node->selectedEntry, 0);
  EXPECT_FALSE(node->CanDragCopy());
  // A size set by hand tells a true copy from an entry with default values.
  node->entries[0].size = 3.0f;
  node->DuplicateEntry();
  ASSERT_EQ(node->entries.size(), 2u);
  EXPECT_FLOAT_EQ(node->entries[1].size, 3.0f);
  EXPECT_EQ(node->selectedEntry, 1);
  // Deleting drops the selection to -1 rather than passing it to a neighbour, so a second delete
  // would have nothing to act on.
  node->DeleteEntry();
  EXPECT_EQ(node->entries.size(), 1u);
  EXPECT_EQ(node->selectedEntry, -1);
}

TEST_F(BillBoardsTest, TheGizmoMovesTheSelectedEntryInTheNodesFrameOrElseTheNode) {
  BillBoards* node = MakeWith(1);
  TransformGizmo gizmo;
  node->SetGizmo(&gizmo);
  node->SetPosition(10, 0, 0);
  D3DXMatrixRotationY(&node->rotation, 3.14159265f / 2);
  // Turned a quarter about Y, x = 1 lands on z = -1, and the node's position then puts the gizmo
  // at (10, 0, -1).
  node->entries[0].x = 1.0f;
  node->selectedEntry = 0;
  node->SyncGizmo();
  EXPECT_TRUE(gizmo.Enabled);
  EXPECT_NEAR(gizmo.Position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(gizmo.Position.z, -1.0f, 1e-4f) << "the entry's place turned with the node";
  EXPECT_FLOAT_EQ(gizmo.Rotation._11, 1.0f) << "an entry has no turn of its own";
  // ApplyGizmo goes the opposite way: less the node's position this is (0, 2, -3), and undoing the
  // quarter turn gives the entry (3, 2, 0).
  gizmo.Position = D3DXVECTOR3(10, 2, -3);
  node->ApplyGizmo();
  EXPECT_NEAR(node->entries[0].x, 3.0f, 1e-4f);
  EXPECT_NEAR(node->entries[0].y, 2.0f, 1e-4f);
  EXPECT_NEAR(node->entries[0].z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(node->x, 10.0f) << "the node stays";

  // With no entry selected the gizmo addresses the node itself, and freeToMove then decides
  // whether it may. The later move to the origin must therefore leave x at 10.
  node->selectedEntry = -1;
  node->freeToMove = false;
  node->SyncGizmo();
  EXPECT_FALSE(gizmo.Enabled) << "an Attach drives the node";
  gizmo.Position = D3DXVECTOR3(0, 0, 0);
  node->ApplyGizmo();
  EXPECT_FLOAT_EQ(node->x, 10.0f);
}

TEST_F(BillBoardsTest, OverallPowerRampsAtOneOverTheTimeOnlyInPlay) {
  BillBoards* node = MakeWith(1);
  node->init_overall_power = 0.5f;
  const CommandArg two[] = {"2"};
  SceneManager::Instance().playing = true;
  // BeginPlay copies init_overall_power into overallPower, the value that ramps, so the edited
  // value survives to be restored by EndPlay.
  node->BeginPlay();
  EXPECT_FLOAT_EQ(node->overallPower, 0.5f);
  // The upper case name is accepted like the lower case "appear" below.
  node->HandleCommand("VANISH", 1, two);
  node->Update(0.5f, 0);
  EXPECT_NEAR(node->overallPower, 0.25f, 1e-5f);
  node->Update(0.5f, 0);
  EXPECT_NEAR(node->overallPower, 0.0f, 1e-5f) << "rate 1/2 per second: one second from 0.5";
  const CommandArg color[] = {"255", "0", "0", "1"};
  node->HandleCommand("setColor", 4, color);
  // Hidden during play on purpose: EndPlay has to bring back visibility as well as power.
  node->SetVisible(false);
  node->EndPlay();
  SceneManager::Instance().playing = false;
  EXPECT_FLOAT_EQ(node->overallPower, 0.5f);
  EXPECT_TRUE(node->IsVisible());
  // At 1/2 per second, one second would lift the power from 0.5 to 1.0 if the ramp ran.
  node->HandleCommand("appear", 1, two);
  node->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(node->overallPower, 0.5f) << "outside play nothing moves";
}

// Written by the scene writer: the parameter rows, then the node's own
// elements, the entries in their order.
TEST_F(BillBoardsTest, SavingAndLoadingKeepTheEntriesInOrderAfterTheParameterRows) {
  // The registry outlives a single run of this test, so the static flag keeps a repeated run in
  // the same process from registering the type twice.
  static bool registered = false;
  if (!registered) NodeTypeRegistry::Instance().Register(BillBoards::Descriptor());
  registered = true;
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  // Created through the descriptor and not through MakeWith, because the node goes into the
  // scene's object list, which scene.Clear empties.
  BillBoards* node = static_cast<BillBoards*>(BillBoards::Descriptor()->Create());
  snprintf(node->Name, sizeof node->Name, "Ring");
  // Positions 0, 1, 2 and sizes 0.5, 1.5, 2.5 differ from entry to entry, so a changed order would
  // show after loading.
  for (int i = 0; i < 3; ++i) node->entries.push_back({static_cast<float>(i), 1, 2, 0.5f + i, 0.25f});
  node->bLockYAxis = true;
  node->init_overall_power = 0.75f;
  node->Flick_to = 0.6f;
  scene.Objects().push_back(node);
  const std::string path = CurrentFolder() + "/ring.xml";
  ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK);
  scene.Clear();
  const std::string text = test::ReadFile(path);
  ASSERT_NE(text.find("Delay_in_to"), std::string::npos);
  // Delay_in_to stands for the parameter rows and bLockYAxis for the node's own elements that
  // follow them.
  EXPECT_LT(text.find("Delay_in_to"), text.find("bLockYAxis"));

  ASSERT_EQ(scene.LoadScene(path.c_str()), S_OK);
  ASSERT_EQ(scene.Objects().size(), 1u);
  BillBoards* read = static_cast<BillBoards*>(scene.Objects()[0]);
  ASSERT_EQ(read->entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(read->entries[i].x, static_cast<float>(i));
    EXPECT_FLOAT_EQ(read->entries[i].size, 0.5f + i);
  }
  EXPECT_TRUE(read->bLockYAxis);
  EXPECT_FLOAT_EQ(read->init_overall_power, 0.75f);
  EXPECT_FLOAT_EQ(read->Flick_to, 0.6f);
  // The test never sets TexName, so this is the node's default coming through the round trip.
  EXPECT_STREQ(read->TexName, "particle.jpg");

  BillBoards* copy = static_cast<BillBoards*>(BillBoards::Descriptor()->Clone(read));
  // The copy is not part of the scene's list, so it is handed to the fixture's.
  made_.push_back(copy);
  EXPECT_EQ(copy->entries.size(), 3u);
  EXPECT_NE(copy->vertexBuffer, read->vertexBuffer) << "the copy fills a buffer of its own";
  scene.Clear();
}

namespace {

// The shipped effect on the offscreen device, looking at the origin from 5
// in front, with a white picture as the texture.
class BillBoardsPixelTest : public test::ShippedEffectsDevice {
 protected:
  void SetUp() override {
    // The base set-up comes first because the effect compilation and the camera calls after it
    // work on the device.
    test::ShippedEffectsDevice::SetUp();
    CompileShippedEffects({"BillBoards"});
    mkdir("Data/Textures", 0755);
    test::WriteFile("Data/Textures/white.bmp", SolidBmp(8, 8, 255, 255, 255));
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
};

}  // namespace

// An edge of 2 at 5 in front under a 45 degree view spans 2 / (10 tan 22.5)
// of the height: about 31 of 64 pixels.
TEST_F(BillBoardsPixelTest, OneBillboardLightsASquareOfItsSizeAtTheCentre) {
  BillBoards* node = Make<BillBoards>();
  snprintf(node->TexName, sizeof node->TexName, "white.bmp");
  node->entries.push_back({0, 0, 0, 2, 1});
  node->CreateVertexBuffer();
  // ApplyProperties is not called here, so the test loads the texture itself; a failed load would
  // leave index -1 and make the pixel checks meaningless.
  node->texture = g_TextureManager.Load("white.bmp", "Data/Textures/", true);
  ASSERT_NE(node->texture.index, -1);
  // An opaque white picture over black must look the same with and without alpha.
  for (bool useAlpha : {false, true}) {
    node->bUseAlpha = useAlpha;
    BeginFrame(0xFF000000);
    node->Render(0, BillBoards::RenderLevel);
    const std::vector<uint32_t> pixels = EndFrame();
    EXPECT_EQ(Green(At(pixels, 32, 32)), 255) << useAlpha;
    // Half the edge is about 15 pixels, so 13 is inside and 18 outside with some margin for
    // rasterising. The point 13 across and 13 up is some 18 pixels from the centre, so it is lit
    // only if the shape is a square and not a disc.
    EXPECT_EQ(Green(At(pixels, 32 + 13, 32 - 13)), 255) << useAlpha;
    EXPECT_EQ(Green(At(pixels, 32 + 18, 32)), 0) << useAlpha;
    EXPECT_EQ(Green(At(pixels, 32, 32 - 18)), 0) << useAlpha;
  }
}
