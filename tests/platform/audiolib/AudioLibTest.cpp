/*
 * Checks the BASS_ calls by comparing the mixed stereo floats with worked-out levels. The fixture
 * opens device 0 and mixes only when Pull asks, so its tests can name the exact frame where a
 * sound ends or a sync fires; the device tests open an output themselves and wait in real time.
 * The sounds are mainly constant waves of 0.5, so an output value is 0.5 times the gains under
 * test. Volumes belong to the whole library, not to a sound, and a failed call leaves its reason
 * in BASS_ErrorGetCode until it is read.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/audiolib/AudioLibExports.h"
#include "tests/platform/audiolib/WaveFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Mixing is pulled by the test (device 0): every frame is deterministic.
class AudioLibTest : public ::testing::Test {
 protected:
  // The output runs at 44100, so a wave of that rate gives one source frame for each mixed frame
  // and the tests can count in frames.
  void SetUp() override { ASSERT_TRUE(BASS_Init(0, 44100, BASS_DEVICE_3D, nullptr, nullptr)); }
  // The level test ends with the volumes at 50, so they go back to 100 for the next test. This
  // comes before BASS_Free because setting a volume fails once the library is closed.
  void TearDown() override {
    BASS_SetVolume(100);
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, 100);
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 100);
    BASS_Free();
  }
  // Moves each playing sound on by this many frames. The result is interleaved: frame n has its
  // left value at out[2 * n] and its right one at out[2 * n + 1].
  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * frames);
    AudioLibMix(out.data(), frames);
    return out;
  }
  // Loads from memory and allows the sample a single channel, so a test that plays it twice reuses
  // that channel.
  HSAMPLE LoadSample(const std::string& bytes, DWORD flags = 0) {
    return BASS_SampleLoad(1, bytes.data(), 0, static_cast<DWORD>(bytes.size()), 1, flags);
  }
};

// Counts syncs through the user pointer, so the counter has to outlive the playing. The count is
// atomic because with a running device the callback comes from another thread than the one that
// polls it.
struct SyncCounter {
  std::atomic<int> calls{0};
  static void Count(HSYNC, DWORD, DWORD, void* user) { ++static_cast<SyncCounter*>(user)->calls; }
};

TEST_F(AudioLibTest, SampleLevelsFollowVolumePanAndGlobalVolumes) {
  struct Case {
    int volume, pan;
    DWORD sampleVolume, master;
    float left, right;
  };
  // The volumes multiply, and a pan takes its percentage off the opposite side only. In the last
  // row the left is 0.5 * 0.5 * 0.5 * 0.5 = 0.0625, and the pan of -50 halves the right to
  // 0.03125.
  const Case cases[] = {
      {100, 0, 100, 100, 0.5f, 0.5f},       {50, 0, 100, 100, 0.25f, 0.25f}, {100, 50, 100, 100, 0.25f, 0.5f},
      {100, -100, 100, 100, 0.5f, 0.0f},    {100, 0, 50, 100, 0.25f, 0.25f}, {100, 0, 100, 50, 0.25f, 0.25f},
      {50, -50, 50, 50, 0.0625f, 0.03125f},
  };
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100));
  ASSERT_NE(sample, 0u);
  for (const Case& c : cases) {
    BASS_SetConfig(BASS_CONFIG_GVOL_SAMPLE, c.sampleVolume);
    BASS_SetVolume(c.master);
    HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
    ASSERT_NE(channel, 0u);
    BASS_ChannelSetAttributes(channel, -1, c.volume, c.pan);
    BASS_ChannelPlay(channel, 1);
    std::vector<float> out = Pull(64);
    // Indices 20 and 21 are the left and right of frame 10.
    EXPECT_FLOAT_EQ(out[20], c.left) << c.volume << " " << c.pan;
    EXPECT_FLOAT_EQ(out[21], c.right) << c.volume << " " << c.pan;
    BASS_ChannelStop(channel);
  }
}

TEST_F(AudioLibTest, MinusOneKeepsEachAttribute) {
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100));
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelSetAttributes(channel, -1, 50, 100);
  // A pan of -1 means "keep" here. Read as a position just left of the middle, it would bring back
  // the left side that the pan of 100 has silenced.
  BASS_ChannelSetAttributes(channel, -1, -1, -1);
  BASS_ChannelPlay(channel, 1);
  std::vector<float> out = Pull(8);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
}

TEST_F(AudioLibTest, SampleInfoGivesTheDefaultsOfLaterChannels) {
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 22050, 1, 22050));
  BASS_SAMPLE info;
  ASSERT_TRUE(BASS_SampleGetInfo(sample, &info));
  EXPECT_EQ(info.freq, 22050u);
  EXPECT_EQ(info.volume, 100u);
  EXPECT_EQ(info.pan, 0);
  EXPECT_EQ(info.max, 1u);
  // The new defaults are set before the channel is taken, as they apply to later channels. A
  // volume of 20 gives 0.5 * 0.2 = 0.1 on the left, and a pan of -100 silences the right.
  info.volume = 20;
  info.pan = -100;
  ASSERT_TRUE(BASS_SampleSetInfo(sample, &info));
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelPlay(channel, 1);
  std::vector<float> out = Pull(8);
  EXPECT_FLOAT_EQ(out[4], 0.1f);
  EXPECT_FLOAT_EQ(out[5], 0.0f);
}

TEST_F(AudioLibTest, OneChannelSampleGivesItsChannelToTheNextPlay) {
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100));
  HCHANNEL first = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelPlay(first, 1);
  // With 1 the call asks for a channel without taking over the playing one, and the sample's only
  // channel is busy. With 0, below, it stops that channel and hands it out under a new handle,
  // after which the old handle is refused.
  EXPECT_EQ(BASS_SampleGetChannel(sample, 1), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
  HCHANNEL second = BASS_SampleGetChannel(sample, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_STOPPED);
  EXPECT_FALSE(BASS_ChannelPlay(first, 1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(AudioLibTest, SampleCopiesMemoryAndStreamReadsItInPlace) {
  std::string sampleBytes = test::ConstantWave(0.5f, 44100);
  std::string streamBytes = sampleBytes;
  HSAMPLE sample = LoadSample(sampleBytes);
  // The stream reads streamBytes for as long as it plays, so the string must neither go away nor
  // be reallocated before the stream is done.
  HSTREAM stream = BASS_StreamCreateFile(1, streamBytes.data(), 0, streamBytes.size(), 0);
  ASSERT_NE(stream, 0u);
  // Silence both sounds' data after creation: only the stream hears it.
  std::fill(sampleBytes.begin() + 44, sampleBytes.end(), '\0');
  std::fill(streamBytes.begin() + 44, streamBytes.end(), '\0');
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  // The sample goes fully left and the stream fully right, so each side of the mix carries one
  // sound: 0.5 from the sample's own copy, 0 from the silenced stream.
  BASS_ChannelSetAttributes(channel, -1, -1, -100);
  BASS_ChannelSetAttributes(stream, -1, -1, 100);
  BASS_ChannelPlay(channel, 1);
  BASS_ChannelPlay(stream, 1);
  std::vector<float> out = Pull(16);
  EXPECT_FLOAT_EQ(out[10], 0.5f);
  EXPECT_FLOAT_EQ(out[11], 0.0f);
}

TEST_F(AudioLibTest, StreamPlaysToItsEndAndItsSyncFiresOnce) {
  std::string bytes = test::ConstantWave(0.5f, 3000);
  HSTREAM stream = BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0);
  SyncCounter counter;
  ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &SyncCounter::Count, &counter), 0u);
  BASS_ChannelPlay(stream, 1);
  std::vector<float> out = Pull(2000);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_FLOAT_EQ(out[2 * 1999], 0.5f);
  // The 3000 frames end 1000 frames into this second pull, so frame 999 is the last that sounds
  // and frame 1000 is silent. The sync fires in the pull that reaches the end, and the 5000 frames
  // after it bring no second call.
  out = Pull(2000);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FLOAT_EQ(out[2 * 999], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f);
  Pull(5000);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
}

TEST_F(AudioLibTest, LoopingStreamGoesOnAndSyncsAtEachEnd) {
  std::string bytes = test::ConstantWave(0.5f, 1000);
  HSTREAM stream = BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), BASS_SAMPLE_LOOP);
  SyncCounter counter;
  BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &SyncCounter::Count, &counter);
  BASS_ChannelPlay(stream, 1);
  // One pull may pass the end several times. 3500 frames of a 1000-frame loop pass it at 1000,
  // 2000 and 3000, which makes three calls, and frame 3499 falls in the fourth round.
  std::vector<float> out = Pull(3500);
  EXPECT_EQ(counter.calls, 3);
  EXPECT_FLOAT_EQ(out[2 * 3499], 0.5f);
  EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
}

// A sync callback that uses the library itself: it halves the next stream's volume, starts it and
// only then makes it loop. The object is reached through the user pointer, so it must live until
// the first stream has ended.
struct FollowOn {
  HSTREAM next;
  static void Start(HSYNC, DWORD, DWORD, void* user) {
    HSTREAM next = static_cast<FollowOn*>(user)->next;
    BASS_ChannelSetAttributes(next, -1, 50, -1);
    BASS_ChannelPlay(next, 0);
    BASS_ChannelSetFlags(next, BASS_SAMPLE_LOOP);
  }
};

TEST_F(AudioLibTest, SyncCallbackStartsTheFollowOnStream) {
  std::string first = test::ConstantWave(0.5f, 500);
  std::string loop = test::ConstantWave(0.5f, 44100);
  HSTREAM start = BASS_StreamCreateFile(1, first.data(), 0, first.size(), 0);
  FollowOn followOn{BASS_StreamCreateFile(1, loop.data(), 0, loop.size(), 0)};
  BASS_ChannelSetSync(start, BASS_SYNC_END, 0, &FollowOn::Start, &followOn);
  BASS_ChannelPlay(start, 1);
  // The first stream ends at frame 500, inside this pull, so the callback runs while the library
  // is mixing.
  Pull(1024);
  EXPECT_EQ(BASS_ChannelIsActive(followOn.next), BASS_ACTIVE_PLAYING);
  std::vector<float> out = Pull(16);
  // Only the follow-on stream is left, at half volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST_F(AudioLibTest, PositionalSoundFollowsTheListenerAfterApply3D) {
  struct Case {
    BASS_3DVECTOR position;
    float left, right;
  };
  // The level falls with the distance beyond 1, and the sideways part of the direction is taken
  // off the far side. At (0.6, 0, 0.8) the distance is 1, so the right keeps 0.5 and the left gets
  // 0.5 * (1 - 0.6) = 0.2. At (5, 0, 0) the right gets 0.5 / 5 = 0.1 and the left nothing.
  const Case cases[] = {
      {{0, 0, 1}, 0.5f, 0.5f},        // ahead, within the minimum distance
      {{5, 0, 0}, 0.0f, 0.1f},        // right, 5 units: 1 / (1 + 4)
      {{-0.5f, 0, 0}, 0.5f, 0.0f},    // left, near
      {{0, 0, -4}, 0.125f, 0.125f},   // behind, 4 units: 1 / (1 + 3)
      {{0.6f, 0, 0.8f}, 0.2f, 0.5f},  // front right, unit distance
  };
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100), BASS_SAMPLE_3D);
  ASSERT_NE(sample, 0u);
  for (const Case& c : cases) {
    HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
    BASS_ChannelSet3DPosition(channel, &c.position, nullptr, nullptr);
    BASS_Apply3D();
    BASS_ChannelPlay(channel, 1);
    std::vector<float> out = Pull(8);
    EXPECT_NEAR(out[4], c.left, 1e-5) << c.position.x << " " << c.position.z;
    EXPECT_NEAR(out[5], c.right, 1e-5) << c.position.x << " " << c.position.z;
  }
}

TEST_F(AudioLibTest, PositionTakesEffectOnlyAtApply3D) {
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100), BASS_SAMPLE_3D);
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_3DVECTOR right = {3, 0, 0};
  BASS_ChannelSet3DPosition(channel, &right, nullptr, nullptr);
  BASS_ChannelPlay(channel, 1);
  // The position is set but not yet applied, so both sides are still equal. After BASS_Apply3D the
  // very first frame of the next pull is louder on the right.
  std::vector<float> before = Pull(8);
  BASS_Apply3D();
  std::vector<float> after = Pull(8);
  EXPECT_FLOAT_EQ(before[0], before[1]);
  EXPECT_LT(after[0], after[1]);
}

TEST_F(AudioLibTest, ConeSoftensASourceFacingAway) {
  HSAMPLE sample = LoadSample(test::ConstantWave(0.5f, 44100), BASS_SAMPLE_3D);
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_3DVECTOR ahead = {0, 0, 1}, away = {0, 0, 1};
  // The cone is 90 degrees wide inside and 180 outside, with 20 percent of the volume beyond it;
  // each -1 leaves a distance as it was. The source lies ahead and faces further ahead, so the
  // listener is straight behind it, outside the cone, and hears 0.5 * 0.2 = 0.1. At distance 1
  // nothing is lost to the distance.
  BASS_ChannelSet3DAttributes(channel, BASS_3DMODE_NORMAL, -1, -1, 90, 180, 20);
  BASS_ChannelSet3DPosition(channel, &ahead, &away, nullptr);
  BASS_Apply3D();
  BASS_ChannelPlay(channel, 1);
  std::vector<float> out = Pull(8);
  EXPECT_NEAR(out[0], 0.1f, 1e-5);
  EXPECT_NEAR(out[1], 0.1f, 1e-5);
}

TEST_F(AudioLibTest, FreeingTwiceIsHarmlessAndHandlesAreNeverReused) {
  std::string bytes = test::ConstantWave(0.5f, 1000);
  HSAMPLE sample = LoadSample(bytes);
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  HSTREAM stream = BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0);
  EXPECT_TRUE(BASS_SampleFree(sample));
  EXPECT_FALSE(BASS_SampleFree(sample));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  // Freeing the sample has taken its channel along, so the channel's handle is refused from here
  // on, for playing as for freeing.
  EXPECT_FALSE(BASS_ChannelPlay(channel, 1));
  EXPECT_FALSE(BASS_StreamFree(channel));
  EXPECT_TRUE(BASS_StreamFree(stream));
  EXPECT_FALSE(BASS_StreamFree(stream));
  // Loaded after the others were freed, this sample would be the one to get an old number back. A
  // handle that a caller still holds would then act on a sound it was not made for.
  HSAMPLE again = LoadSample(bytes);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, sample);
  EXPECT_NE(again, channel);
  EXPECT_NE(again, stream);
}

TEST_F(AudioLibTest, RejectsWhatItCannotLoad) {
  std::string garbage = "not a sound file at all, just text";
  // Data that opens but is no sound gives FILEFORM, a file that cannot be opened gives FILEOPEN.
  EXPECT_EQ(LoadSample(garbage), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  EXPECT_EQ(BASS_StreamCreateFile(0, "missing.ogg", 0, 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  // An unknown handle counts as stopped, so a caller may ask about a sound that is already gone.
  EXPECT_EQ(BASS_ChannelIsActive(12345678), BASS_ACTIVE_STOPPED);
}

// A stream of a rate far above the output's would decode a whole step of
// source frames for each frame mixed, in one buffer: gigabytes for a header
// claiming half a gigahertz.
TEST_F(AudioLibTest, ARateAboveThatOfAnySoundFileIsRefused) {
  struct Case {
    int rate;
    bool loads;
  };
  // 384000 is the highest rate accepted and 384001 the first refused. The limit is checked for a
  // sample and for a stream, since each has its own way of loading.
  const Case cases[] = {{384000, true}, {384001, false}, {500000000, false}};
  for (const Case& c : cases) {
    const std::string bytes = test::ConstantWave(0.5f, 100, 2, c.rate);
    EXPECT_EQ(LoadSample(bytes) != 0, c.loads) << c.rate;
    HSTREAM stream = BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0);
    EXPECT_EQ(stream != 0, c.loads) << c.rate;
    if (!c.loads) {
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    }
  }
}

// Not a test of the fixture, so no device is open. It relies on the tests before it having closed
// theirs.
TEST(AudioLibWithoutInit, EveryCallFailsWithInit) {
  std::string bytes = test::ConstantWave(0.5f, 100);
  EXPECT_EQ(BASS_SampleLoad(1, bytes.data(), 0, bytes.size(), 1, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_SetVolume(50));
  EXPECT_FALSE(BASS_Free());
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

// Every format the content may hold, written with libsndfile and read back
// from memory and from a file.
TEST_F(AudioLibTest, DecodesWavOggFlacAndMp3) {
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  std::vector<float> tone(44100);
  // One second of a 440 Hz sine with a peak of 0.5, long enough to outlast the 8192 frames pulled
  // below.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * 440.0f * i / 44100);
  for (const Case& c : cases) {
    std::string path = test::TempFolder() + "/" + c.name;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = c.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << c.name << ": " << sf_strerror(nullptr);
    sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(file);
    std::string bytes = test::ReadFile(path);
    // The bytes in memory are tested by loading them as a sample, the file on disk by streaming
    // it; only the stream is played.
    HSAMPLE sample = LoadSample(bytes);
    ASSERT_NE(sample, 0u) << c.name;
    HSTREAM stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << c.name;
    BASS_ChannelPlay(stream, 1);
    std::vector<float> out = Pull(8192);
    float peak = 0;
    // The first half of the pull is left out because a lossy format may start with a delay or a
    // ramp. The second half still holds about 40 periods of the tone, so its peak is a fair
    // measure, and the tolerance covers the coding loss.
    for (int i = 4096; i < 8192; ++i) peak = std::max(peak, std::fabs(out[2 * i]));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << c.name;
    // The tone is far from its end, so without this it would go on sounding in the next format's
    // pull and spoil the peak.
    BASS_StreamFree(stream);
  }
}

// A float file holds whatever floats it was given: NaN plays as silence and
// samples beyond -1..1 as the output clips them, in a sample and a stream.
TEST_F(AudioLibTest, FloatSamplesThatAreNotFiniteOrHugeAreKeptToTheOutputRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> samples = {nan, 1e30f, -1e30f, 0.25f, inf, -inf, 0.5f, nan};
  // Frame by frame: NaN becomes 0, the huge and the infinite values become 1 or -1 by their sign,
  // and 0.25 and 0.5 pass unchanged, which shows that a wild neighbour does not disturb them.
  const std::vector<float> expected = {0.0f, 1.0f, -1.0f, 0.25f, 1.0f, -1.0f, 0.5f, 0.0f};
  const std::string path = test::TempFolder() + "/wild.wav";
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  const std::string bytes = test::ReadFile(path);
  HSAMPLE sample = LoadSample(bytes);
  ASSERT_NE(sample, 0u);
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelPlay(channel, 1);
  const std::vector<float> fromSample = Pull(static_cast<int>(samples.size()));
  // The channel is stopped so that the next pull holds the stream alone.
  BASS_ChannelStop(channel);
  HSTREAM stream = BASS_StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0);
  ASSERT_NE(stream, 0u);
  BASS_ChannelPlay(stream, 1);
  const std::vector<float> fromStream = Pull(static_cast<int>(samples.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    // The left side is read for the sample and the right side for the stream; the mono file feeds
    // both.
    EXPECT_FLOAT_EQ(fromSample[2 * i], expected[i]) << "sample, frame " << i;
    EXPECT_FLOAT_EQ(fromStream[2 * i + 1], expected[i]) << "stream, frame " << i;
  }
}

// The output device on its own thread (SDL's dummy driver): a sync calling
// back into the library from the mixer thread must not deadlock.
TEST(AudioLibDevice, SyncOnTheMixerThreadCallsBackIn) {
  // SDL reads the variable when its audio starts, so it has to be set before BASS_Init.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(BASS_Init(1, 44100, BASS_DEVICE_3D, nullptr, nullptr)) << BASS_ErrorGetCode();
  std::string first = test::ConstantWave(0.5f, 200);
  std::string loop = test::ConstantWave(0.5f, 44100);
  HSTREAM start = BASS_StreamCreateFile(1, first.data(), 0, first.size(), 0);
  FollowOn followOn{BASS_StreamCreateFile(1, loop.data(), 0, loop.size(), 0)};
  // The sync is in place before the stream plays, since 200 frames last less than 5 ms and the end
  // could otherwise pass unseen.
  BASS_ChannelSetSync(start, BASS_SYNC_END, 0, &FollowOn::Start, &followOn);
  ASSERT_TRUE(BASS_Start());
  BASS_ChannelPlay(start, 1);
  // Waits up to 500 * 10 ms = 5 seconds but leaves as soon as the follow-on stream plays, so a
  // slow machine only delays the test.
  for (int i = 0; i < 500 && BASS_ChannelIsActive(followOn.next) != BASS_ACTIVE_PLAYING; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(BASS_ChannelIsActive(followOn.next), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_Stop());
  EXPECT_TRUE(BASS_Free());
}

}  // namespace

namespace {

// Without an output device (a driver that cannot open) the default device
// fails as the library's callers expect; the no-sound device then plays in
// time once started, unheard: a stream of a tenth of a second ends and its
// sync fires, while before the start nothing moves (a caller may pull).
TEST(AudioLibDevice, TheNoSoundDevicePlaysInTimeOnceStarted) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(BASS_Init(1, 44100, BASS_DEVICE_3D, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);
  ASSERT_TRUE(BASS_Init(0, 44100, BASS_DEVICE_3D, nullptr, nullptr)) << BASS_ErrorGetCode();
  std::string wave = test::ConstantWave(0.5f, 4410);
  HSTREAM stream = BASS_StreamCreateFile(1, wave.data(), 0, wave.size(), 0);
  SyncCounter ends;
  BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &SyncCounter::Count, &ends);
  BASS_ChannelPlay(stream, 1);
  // 300 ms is three times the length of the stream, so one that still plays afterwards shows that
  // nothing has been mixed before BASS_Start.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
  ASSERT_TRUE(BASS_Start());
  for (int i = 0; i < 500 && ends.calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ends.calls, 1);
  EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
  EXPECT_TRUE(BASS_Free());
}

// The whole output path through SDL's disk driver, which writes the device's
// stereo floats to a file.
TEST(AudioLibDevice, DiskDriverReceivesTheMixedLevels) {
  std::string output = test::TempFolder() + "/output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  std::string wave = test::ConstantWave(0.5f, 44100);
  // The sample loops so that it goes on sounding however long the run takes.
  HSAMPLE sample = BASS_SampleLoad(1, wave.data(), 0, static_cast<DWORD>(wave.size()), 1, BASS_SAMPLE_LOOP);
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelSetAttributes(channel, -1, 50, 100);
  BASS_ChannelPlay(channel, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Closing the device first means that the file no longer grows while it is read.
  BASS_Free();
  std::string bytes = test::ReadFile(output);
  const float* frames = reinterpret_cast<const float*>(bytes.data());
  size_t count = bytes.size() / (2 * sizeof(float));
  size_t sounding = 0, wrong = 0;
  for (size_t i = 0; i < count; ++i) {
    // Frames written before the sound began are silent and are not counted. In the others the pan
    // of 100 and the volume of 50 must give exactly 0 on the left and 0.25 on the right.
    if (frames[2 * i + 1] == 0) continue;
    ++sounding;
    wrong += frames[2 * i] != 0.0f || frames[2 * i + 1] != 0.25f;
  }
  // Without a least number of sounding frames, an empty or silent file would pass with no wrong
  // ones. 1024 frames are about 23 ms of the 200 ms waited.
  EXPECT_GT(sounding, 1024u);
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
