// The audio library carried as a resource, loaded and playing sounds from the
// archive on SDL's dummy output device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/SoundManager.h"
#include "engine/files/LogFile.h"
#include "tests/engine/audio/SoundTestSupport.h"
#include "tests/platform/audiolib/WaveFile.h"

namespace {

// State handed to the sync callback as its user pointer. The tests keep it on their own stack and
// shut the sound down before it goes out of scope, since the stream's sync holds its address.
struct MusicChain {
  SoundManager* sound;
  int loop;
  // Atomic because the mixer thread adds to it while the test thread polls it.
  std::atomic<int> ends{0};
  // As the music node does: from the mixer thread, start the loop stream.
  static void OnStartStreamEnd(HSYNC, DWORD, DWORD, void* user) {
    MusicChain* chain = static_cast<MusicChain*>(user);
    // Only the volume is set, to 50; -1 leaves frequency and pan as they are.
    chain->sound->ApplyStreamAttributes(chain->loop, -1, 50, -1);
    chain->sound->PlayStream(chain->loop, true);
    // Counted last, so a test that sees 1 knows both calls on the loop stream have returned.
    ++chain->ends;
  }
};

class SoundManagerPlaybackTest : public ::testing::Test {
 protected:
  // The variable has to be set before Init opens the device. Setting it for each test also
  // replaces a driver name that an earlier test left in the process environment.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override {
    // Also runs when an ASSERT has left the test early, and as a second Shutdown when the test
    // made its own.
    sound.Shutdown();
    SetResourceModulePath(nullptr);
  }
  SoundManager sound;
};

TEST_F(SoundManagerPlaybackTest, PlaysSoundsFromTheArchiveAndCleansUp) {
  test::UseSoundModule(AUDIOLIB_PATH, {{"Data\\Sounds\\tone.wav", test::SineWave(0.5f, 440, 44100)},
                                       {"Data\\Sounds\\intro.wav", test::SineWave(0.5f, 220, 2000)}});
  sound.Init(nullptr);
  ASSERT_TRUE(sound.IsReady());
  EXPECT_TRUE(sound.Has3D());
  EXPECT_EQ(test::TempLibraryFiles(), 0);
  sound.SetPacked(true);
  sound.SetMasterVolume(100);
  sound.SetStreamVolume(80);
  sound.SetSampleVolume(80);

  int sample = -1, intro = -1;
  MusicChain chain{&sound, -1};
  sound.LoadSample("Data\\Sounds\\tone.wav", BASS_SAMPLE_3D, &sample);
  sound.LoadStream("Data\\Sounds\\intro.wav", 0, &intro);
  sound.LoadStream("Data\\Sounds\\tone.wav", BASS_SAMPLE_LOOP, &chain.loop);
  ASSERT_EQ(sample, 0);
  ASSERT_EQ(intro, 0);
  // Samples and streams are numbered separately: the sample and the intro are both 0, and the loop
  // is the second stream.
  ASSERT_EQ(chain.loop, 1);

  sound.PlaySample(sample, true);
  sound.SetSample3DPosition(sample, {1, 0, 0}, {0, 0, 0});
  sound.PlayStream(intro, false);
  sound.SetStreamSync(intro, BASS_SYNC_END, &MusicChain::OnStartStreamEnd, &chain);
  // Polls every 10 ms for at most 500 rounds, about 5 seconds, and stops as soon as the callback
  // has counted.
  for (int i = 0; i < 500 && chain.ends == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Exactly one end is due: the intro is played without looping, and the loop stream has no sync
  // of its own.
  EXPECT_EQ(chain.ends, 1);

  sound.Shutdown();
  EXPECT_FALSE(sound.IsReady());
  EXPECT_EQ(test::TempLibraryFiles(), 0);
}

// Without an output device (a driver that cannot open) the sounds load and
// play, unheard, in time: a stream ends and its follow-on starts. One log
// line says why nothing is heard.
TEST_F(SoundManagerPlaybackTest, WithoutAnOutputDeviceSoundsLoadAndPlaySilently) {
  // Overrides the driver that SetUp chose, and must come before Init.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string log = test::TempFolder() + "/sound.log";
  g_Log.Enabled = true;
  g_Log.Open(log.c_str());
  test::UseSoundModule(AUDIOLIB_PATH, {{"Data\\Sounds\\tone.wav", test::SineWave(0.5f, 440, 4410)},
                                       {"Data\\Sounds\\intro.wav", test::SineWave(0.5f, 220, 2000)}});
  sound.Init(nullptr);
  ASSERT_TRUE(sound.IsReady());
  EXPECT_TRUE(sound.Has3D());
  sound.SetPacked(true);
  int sample = -1, intro = -1;
  MusicChain chain{&sound, -1};
  sound.LoadSample("Data\\Sounds\\tone.wav", 0, &sample);
  sound.LoadStream("Data\\Sounds\\intro.wav", 0, &intro);
  sound.LoadStream("Data\\Sounds\\tone.wav", BASS_SAMPLE_LOOP, &chain.loop);
  ASSERT_EQ(sample, 0);
  ASSERT_EQ(intro, 0);
  ASSERT_EQ(chain.loop, 1);
  sound.PlaySample(sample, false);
  sound.PlayStream(intro, false);
  sound.SetStreamSync(intro, BASS_SYNC_END, &MusicChain::OnStartStreamEnd, &chain);
  for (int i = 0; i < 500 && chain.ends == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(chain.ends, 1);
  sound.Shutdown();
  EXPECT_EQ(test::TempLibraryFiles(), 0);
  // Closed before the file is read back, so that the whole log is on disk.
  g_Log.Close();
  const std::string text = test::ReadFile(log);
  const std::string line = "No audio device could be opened: sounds load and play silently.";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  // The first and last occurrence being the same place means the line was written once, not once
  // per sound.
  EXPECT_EQ(text.find(line), text.rfind(line));
}

}  // namespace
