// The driving game from scripted key input through the input device: SDL
// key events pushed, the keyboard polled each frame, then the game's update.
#include <gtest/gtest.h>

#include "engine/input/InputDevice.h"
#include "nodes/logic/BC_GameCore.h"
#include "scene/NodeTypeDesc.h"
#include "tests/support/KeyEvents.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(0x1);
const float kFrame = 0.1f;

class BC_GameCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = static_cast<BC_GameCore*>(BC_GameCore::Descriptor()->Create());
    ASSERT_TRUE(g_InputDevice.Init(kWindow, false));
  }
  void TearDown() override {
    g_InputDevice.Release();
    DestroyNode(game_);
  }

  // Frames of the given length while the keys are held.
  void Drive(float seconds, std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode key : keys) test::PushKey(SDL_KEYDOWN, key);
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
      g_InputDevice.PollKeyboard();
      game_->Update(kFrame, 0);
    }
    for (SDL_Scancode key : keys) test::PushKey(SDL_KEYUP, key);
    g_InputDevice.PollKeyboard();
  }

  BC_GameCore* game_ = nullptr;
};

}  // namespace

TEST_F(BC_GameCoreTest, HoldingWSpeedsUpToTheTopSpeedAndReleasingStopsTheCar) {
  Drive(1.0f, {SDL_SCANCODE_W});
  EXPECT_NEAR(100.0f, game_->speed, 1e-3f);
  Drive(2.0f, {SDL_SCANCODE_W});
  EXPECT_FLOAT_EQ(200.0f, game_->speed);
  EXPECT_FLOAT_EQ(500.0f, game_->carX) << "heading 0 drives straight up";
  EXPECT_LT(game_->carY, 500.0f - 200.0f);
  game_->speed = 100.0f;
  Drive(2.4f, {});
  EXPECT_GT(game_->speed, 1.0f);
  Drive(0.1f, {});
  EXPECT_NEAR(0.0f, game_->speed, 1e-3f);
  Drive(0.5f, {SDL_SCANCODE_S});
  EXPECT_EQ(0.0f, game_->speed) << "braking never drives backwards";
}

// The turn rate is the speed times SpeedRotMul, at most MaxRotSpeed.
TEST_F(BC_GameCoreTest, TurnRateFollowsTheSpeedUpToItsLimit) {
  struct Case {
    float speed;
    SDL_Scancode key;
    float turned;
  } cases[] = {
      {50.0f, SDL_SCANCODE_D, 50.0f}, {150.0f, SDL_SCANCODE_D, 100.0f}, {50.0f, SDL_SCANCODE_A, -50.0f}};
  game_->AutoBreakAccel = 0.0f;
  for (const Case& c : cases) {
    game_->heading = 0.0f;
    game_->speed = c.speed;
    Drive(1.0f, {c.key});
    EXPECT_NEAR(c.turned, game_->heading, 1e-3f) << c.speed;
  }
}

// The cursor's place on the 1024 x 768 screen, whatever the window's size in
// pixels: straight above the mount aims up, level to its right aims right.
TEST_F(BC_GameCoreTest, TheTurretAimsAtTheCursorOnTheGamesScreen) {
  struct Case {
    float x, y;
    float angle;
  } cases[] = {{500.0f, 100.0f, 360.0f}, {900.0f, 520.0f, 90.0f}, {100.0f, 520.0f, -90.0f}};
  for (const Case& c : cases) {
    MouseStep step = {c.x / 1024.0f, c.y / 768.0f, static_cast<int>(c.x * 2), static_cast<int>(c.y * 2), {}};
    game_->OnEditorMouse(step);
    EXPECT_NEAR(c.angle, game_->turretAngle, 1e-3f) << c.x << "," << c.y;
  }
}

// Without the input device every key reads as released.
TEST(BC_GameCoreWithoutInput, TheCarStandsWhereItWasPlaced) {
  BC_GameCore* game = static_cast<BC_GameCore*>(BC_GameCore::Descriptor()->Create());
  test::PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  for (int frame = 0; frame < 10; ++frame) {
    g_InputDevice.PollKeyboard();
    game->Update(kFrame, 0);
  }
  EXPECT_EQ(500.0f, game->carX);
  EXPECT_EQ(500.0f, game->carY);
  EXPECT_EQ(0.0f, game->heading);
  DestroyNode(game);
}
