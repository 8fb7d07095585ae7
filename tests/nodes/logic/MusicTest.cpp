// The music node on the real audio library with SDL's dummy output, its
// sounds read from the archive as the saver reads them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/SoundManager.h"
#include "nodes/logic/Music.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/engine/audio/SoundTestSupport.h"
#include "tests/platform/audiolib/WaveFile.h"

namespace {

class MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::UseSoundModule(AUDIOLIB_PATH, {{"Data\\Sounds\\intro.wav", test::SineWave(0.5f, 220, 2000)},
                                         {"Data\\Sounds\\tone.wav", test::SineWave(0.5f, 440, 44100)}});
    g_SoundManager.Init(nullptr);
    ASSERT_TRUE(g_SoundManager.IsReady());
    g_SoundManager.SetPacked(true);
    music = static_cast<Music*>(Music::Descriptor()->Create());
    SceneManager::Instance().playing = true;
  }
  void TearDown() override {
    music->EndPlay();
    DestroyNode(music);
    SceneManager::Instance().playing = false;
    g_SoundManager.Shutdown();
    SetResourceModulePath(nullptr);
  }
  void Files(const char* start, const char* loop) {
    strcpy(music->Start.fileName, start);
    strcpy(music->Start.folder, "Data/Sounds/");
    strcpy(music->Loop.fileName, loop);
    strcpy(music->Loop.folder, "Data/Sounds/");
  }
  bool WaitForLoop() {
    for (int i = 0; i < 500 && !music->loopPlaying; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return music->loopPlaying;
  }
  Music* music = nullptr;
};

TEST_F(MusicTest, TheStartStreamChainsToTheLoop) {
  Files("intro.wav", "tone.wav");
  music->BeginPlay();
  ASSERT_GE(music->startStream, 0);
  ASSERT_GE(music->loopStream, 0);
  music->SetActive(true);
  EXPECT_FALSE(music->loopPlaying);
  music->Update(0.5f, 0);
  EXPECT_TRUE(WaitForLoop());
  // The fade carries on over the loop.
  music->Update(0.5f, 0);
  EXPECT_FLOAT_EQ(music->currentVolume, 50.0f);
}

TEST_F(MusicTest, OnlyALoopStartsAtOnce) {
  Files("", "tone.wav");
  music->BeginPlay();
  music->SetActive(true);
  EXPECT_TRUE(music->loopPlaying);
}

// Loose files keep a slot for a file that did not open, so the stream's
// index alone does not tell whether there is anything to play.
TEST_F(MusicTest, AMissingStartFileDoesNotSilenceTheLoop) {
  mkdir("Data", 0755);
  mkdir("Data/Sounds", 0755);
  test::WriteFile("Data/Sounds/tone.wav", test::SineWave(0.5f, 440, 44100));
  for (bool packed : {true, false}) {
    g_SoundManager.SetPacked(packed);
    Files("missing.wav", "tone.wav");
    music->BeginPlay();
    EXPECT_FALSE(g_SoundManager.HasStream(music->startStream)) << packed;
    ASSERT_TRUE(g_SoundManager.HasStream(music->loopStream)) << packed;
    music->SetActive(true);
    EXPECT_TRUE(music->loopPlaying) << packed;
    music->EndPlay();
  }
}

TEST_F(MusicTest, FadesAtItsFadeTime) {
  struct Case {
    float fadeTime;
    float playedAs;
  } cases[] = {{2.0f, 2.0f}, {0.01f, 0.05f}, {-4.0f, 4.0f}};
  Files("", "tone.wav");
  for (const Case& c : cases) {
    music->FadeTime = c.fadeTime;
    music->BeginPlay();
    EXPECT_FLOAT_EQ(music->FadeTime, c.playedAs);
    music->SetActive(true);
    music->Update(c.playedAs / 4, 0);
    EXPECT_NEAR(music->currentVolume, 25.0f, 1e-3f) << c.fadeTime;
    music->Update(c.playedAs, 0);
    EXPECT_FLOAT_EQ(music->currentVolume, 100.0f) << c.fadeTime;
    // Deactivated, it fades out over the same time and keeps its stream.
    music->SetActive(false);
    music->Update(c.playedAs / 2, 0);
    EXPECT_NEAR(music->currentVolume, 50.0f, 1e-3f) << c.fadeTime;
    music->Update(c.playedAs, 0);
    EXPECT_FLOAT_EQ(music->currentVolume, 0.0f) << c.fadeTime;
    music->EndPlay();
  }
}

}  // namespace
