// The SoundManager's calls, against a library that records them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/SoundManager.h"
#include "tests/engine/audio/SoundTestSupport.h"

namespace {

// Gives each test a module that carries the recording library and an archive without entries.
// Tests call Init themselves, so they can change the module or the environment first, and then
// compare the recorded lines with the exact calls they expect.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recording library appends to this file, so lines left by an earlier test would be
    // counted as this one's.
    remove("audiolib-calls.txt");
    test::UseSoundModule(FAKE_AUDIOLIB_PATH, {});
  }
  void TearDown() override {
    sound.Shutdown();
    SetResourceModulePath(nullptr);
    // The environment belongs to the whole process; left set, the variable would make Init fail in
    // later tests.
    unsetenv("FAKE_AUDIOLIB_INIT_ERROR");
  }
  // The calls made since the last look.
  std::vector<std::string> NewCalls() {
    // Reads the whole file each time and returns the lines after the first `seen`. With 6 lines
    // read before and 9 now, the last 3 come back. The min keeps the start iterator within the
    // vector if the file has become shorter.
    std::vector<std::string> all = test::LibraryCalls();
    std::vector<std::string> fresh(all.begin() + std::min(seen, all.size()), all.end());
    seen = all.size();
    return fresh;
  }
  // Loads one sample and drops the recorded load, so the next NewCalls starts with what the test
  // does. If Init's calls have not been read yet, they are dropped too.
  int LoadedSample() {
    int index = -1;
    sound.LoadSample("tone.wav", 0, &index);
    NewCalls();
    return index;
  }

  SoundManager sound;
  // Number of lines in the call file that NewCalls has already passed.
  size_t seen = 0;
};

typedef std::vector<std::string> Calls;

TEST_F(SoundManagerTest, InitStartsDeviceOneAndTakesTheOutputVolume) {
  sound.Init(nullptr);
  ASSERT_TRUE(sound.IsReady());
  // The library reports an output volume of 80, and Init sets that same value at once: the master
  // volume starts at its full share.
  EXPECT_EQ(NewCalls(), (Calls{"Init 1 44100 4", "Start", "GetVolume", "SetVolume 80", "Set3DFactors -1 1 -1",
                               "Apply3D"}));
  EXPECT_EQ(test::TempLibraryFiles(), 0);
}

TEST_F(SoundManagerTest, MasterVolumeIsAShareOfTheStartUpVolumeWhichShutdownRestores) {
  sound.Init(nullptr);
  NewCalls();
  sound.SetMasterVolume(50);
  sound.SetStreamVolume(70);
  sound.SetSampleVolume(60);
  // A master volume of 50 is half of the start-up 80, hence 40. The stream and sample volumes go
  // through unscaled as 70 and 60.
  EXPECT_EQ(NewCalls(), (Calls{"SetVolume 40", "SetConfig 5 70", "SetConfig 4 60"}));
  sound.Shutdown();
  EXPECT_EQ(NewCalls(), (Calls{"SetVolume 80", "Stop", "Free"}));
  EXPECT_FALSE(sound.IsReady());
  EXPECT_EQ(test::TempLibraryFiles(), 0);
}

TEST_F(SoundManagerTest, FailedInitLeavesSoundOffAndNothingBehind) {
  // The library reads the variable inside BASS_Init, so it must be set before Init.
  setenv("FAKE_AUDIOLIB_INIT_ERROR", "21", 1);
  sound.Init(nullptr);
  EXPECT_FALSE(sound.IsReady());
  EXPECT_FALSE(sound.Has3D());
  // After a failed start the 3D settings are still sent, but Start and both volume calls are left
  // out.
  EXPECT_EQ(NewCalls(), (Calls{"Init 1 44100 4", "Set3DFactors -1 1 -1", "Apply3D"}));
  EXPECT_EQ(test::TempLibraryFiles(), 0);
  // Starts at 0 so that the -1 expected below can only come from LoadSample.
  int index = 0;
  sound.LoadSample("tone.wav", 0, &index);
  sound.SetMasterVolume(50);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(sound.GetSampleCount(), 0);
}

TEST_F(SoundManagerTest, PlaySampleNeverRestartsWhileItSounds) {
  sound.Init(nullptr);
  int index = LoadedSample();
  // Three requests give one channel and one play: while channel 101 is reported as playing, the
  // later two do nothing. The activity query is not recorded, so it does not show in the list.
  for (int frame = 0; frame < 3; ++frame) sound.PlaySample(index, true);
  EXPECT_EQ(NewCalls(),
            (Calls{"SampleGetChannel 100 0 -> 101", "ChannelPlay 101 1", "ChannelSetFlags 101 4"}));
  sound.StopSample(index);
  // Once stopped, the sample gets a new channel, 102, instead of reusing 101. The flags are now 0
  // because looping is off.
  sound.PlaySample(index, false);
  EXPECT_EQ(NewCalls(), (Calls{"ChannelStop 101", "SampleGetChannel 100 0 -> 102", "ChannelPlay 102 1",
                               "ChannelSetFlags 102 0"}));
}

TEST_F(SoundManagerTest, SampleInfoTakesOnlyValuesInRange) {
  struct Case {
    int frequency, volume, pan;
    const char* stored;
  };
  // The rows build on each other, since the library keeps what was last stored, starting from
  // 44100, 100 and 0. Row two stores pan -50, and row three shows that -1 keeps it, so -1 means
  // "unchanged" for pan as well, although it lies between -100 and 100. In the last row 100001,
  // 101 and -101 are each just out of range, and all three values of row four stay.
  const Case cases[] = {
      {50, -1, -1, "44100 100 0"},      {-1, -1, -50, "44100 100 -50"},      {-1, -1, -1, "44100 100 -50"},
      {22050, 30, 100, "22050 30 100"}, {100001, 101, -101, "22050 30 100"},
  };
  sound.Init(nullptr);
  int index = LoadedSample();
  for (const Case& c : cases) {
    sound.SetSampleInfo(index, c.frequency, c.volume, c.pan);
    // Each call reads the stored values and writes all three back, even when nothing changes.
    EXPECT_EQ(NewCalls(), (Calls{"SampleGetInfo 100", std::string("SampleSetInfo 100 ") + c.stored}))
        << c.frequency << " " << c.volume << " " << c.pan;
  }
}

TEST_F(SoundManagerTest, IndicesOutOfRangeDoNothing) {
  sound.Init(nullptr);
  int index = LoadedSample();
  // With one sample loaded this is 1, the first index past the end.
  int past = sound.GetSampleCount();
  int negative = -1;
  sound.PlaySample(past, false);
  sound.PlaySample(-1, false);
  sound.SetSampleInfo(past, -1, 10, -1);
  sound.FreeSample(&past);
  sound.FreeSample(&negative);
  sound.PlayStream(0, false);
  EXPECT_EQ(NewCalls(), Calls{});
  EXPECT_EQ(index, 0);
  // An index that is out of range is not reset to -1, as a successful free would do.
  EXPECT_EQ(past, 1);
}

TEST_F(SoundManagerTest, FailedLoadsKeepASilentSlot) {
  sound.Init(nullptr);
  int sample = -1, stream = -1;
  sound.LoadSample("bad.wav", 8, &sample);
  sound.LoadStream("bad.ogg", 4, &stream);
  // Drops the calls of Init and of both failed loads, so the empty list below speaks only for the
  // play calls.
  NewCalls();
  // The library returned handle 0 for both names, yet each load took a slot and kept its name.
  // Playing such a slot reaches no library call.
  EXPECT_EQ(sample, 0);
  EXPECT_EQ(stream, 0);
  EXPECT_STREQ(sound.GetSampleName(0), "bad.wav");
  EXPECT_STREQ(sound.GetStreamName(0), "bad.ogg");
  sound.PlaySample(sample, false);
  sound.PlayStream(stream, true);
  EXPECT_EQ(NewCalls(), Calls{});
}

TEST_F(SoundManagerTest, LooseFilesAreResolvedAndNamedAsAsked) {
  test::WriteFile("tone.wav", "bytes");
  sound.Init(nullptr);
  NewCalls();
  int sample = -1, stream = -1;
  sound.LoadSample(".\\TONE.wav", 8, &sample);
  sound.LoadStream(".\\Tone.WAV", 4, &stream);
  // The library gets the path of the file on disk, with a forward slash and the file's own letter
  // case, while the name getters return the text exactly as it was asked for.
  EXPECT_EQ(NewCalls(),
            (Calls{"SampleLoad 0 ./tone.wav 0 1 8 -> 100", "StreamCreateFile 0 ./tone.wav 0 4 -> 101"}));
  EXPECT_STREQ(sound.GetSampleName(sample), ".\\TONE.wav");
  EXPECT_STREQ(sound.GetStreamName(stream), ".\\Tone.WAV");
}

TEST_F(SoundManagerTest, PackedSoundsComeFromTheArchive) {
  // Replaces the module from SetUp, which has to happen before Init reads it.
  test::UseSoundModule(FAKE_AUDIOLIB_PATH, {{"Data\\Sounds\\tone.wav", "wave bytes"}});
  sound.Init(nullptr);
  sound.SetPacked(true);
  NewCalls();
  int sample = -1, stream = -1, missing = 0;
  sound.LoadSample("Data\\Sounds\\tone.wav", 0, &sample);
  sound.LoadStream("Data\\Sounds\\tone.wav", 4, &stream);
  sound.LoadSample("Data\\Sounds\\none.wav", 0, &missing);
  // The leading 1 marks a load from memory and 10 is the length of "wave bytes". The missing entry
  // causes no library call.
  EXPECT_EQ(NewCalls(), (Calls{"SampleLoad 1 - 10 1 0 -> 100", "StreamCreateFile 1 - 10 4 -> 101"}));
  EXPECT_EQ(missing, -1);
  EXPECT_STREQ(sound.GetSampleName(sample), "Sample");
  EXPECT_STREQ(sound.GetStreamName(stream), "Stream");
  // Unlike a loose file that fails to load, an entry missing from the archive takes no slot.
  EXPECT_EQ(sound.GetSampleCount(), 1);
}

TEST_F(SoundManagerTest, StreamOperationsReachTheStream) {
  sound.Init(nullptr);
  int stream = -1;
  sound.LoadStream("music.ogg", 0, &stream);
  NewCalls();
  sound.PlayStream(stream, true);
  sound.SetStreamSync(
      stream, BASS_SYNC_END, [](HSYNC, DWORD, DWORD, void*) {}, nullptr);
  sound.ApplyStreamAttributes(stream, -1, 50, -1);
  sound.PlayStreamWithAttributes(stream, false, 22050, 10, 0);
  sound.StopStream(stream);
  sound.FreeStream(&stream);
  // PlayStream plays first and then sets the loop flag, 4 for true. PlayStreamWithAttributes sends
  // its attributes before it plays, so the sound starts with them.
  EXPECT_EQ(NewCalls(),
            (Calls{"ChannelPlay 100 1", "ChannelSetFlags 100 4", "ChannelSetSync 100 2",
                   "ChannelSetAttributes 100 -1 50 -1", "ChannelSetAttributes 100 22050 10 0",
                   "ChannelPlay 100 1", "ChannelSetFlags 100 0", "ChannelStop 100", "StreamFree 100"}));
  EXPECT_EQ(stream, -1);
  // Freeing resets the caller's index but keeps the slot, so the indices of other streams stay
  // valid.
  EXPECT_EQ(sound.GetStreamCount(), 1);
}

TEST_F(SoundManagerTest, PositionalSampleSettingsGoToItsLastChannel) {
  sound.Init(nullptr);
  int index = LoadedSample();
  sound.PlaySample(index, false);
  NewCalls();
  sound.SetSample3DAttributes(index, 100, 100, -1, -1, 0);
  sound.SetSample3DPosition(index, {0.6f, 0, 0.8f}, {0, 0, 0});
  sound.SetSampleAttributes(index, -1, 40, -1);
  // The settings go to channel 101, not to sample 100. Each 3D change is followed by Apply3D,
  // which the plain attributes do not need. The closing "-" shows that no orientation was passed.
  EXPECT_EQ(NewCalls(),
            (Calls{"ChannelSet3DAttributes 101 0 100 100 -1 -1 0", "Apply3D",
                   "ChannelSet3DPosition 101 0.6 0 0.8 -", "Apply3D", "ChannelSetAttributes 101 -1 40 -1"}));
}

TEST_F(SoundManagerTest, ShutdownFreesEverySlotEvenOnesFreedBefore) {
  sound.Init(nullptr);
  int index = LoadedSample();
  int stream = -1;
  sound.LoadStream("music.ogg", 0, &stream);
  sound.FreeSample(&index);
  EXPECT_EQ(index, -1);
  // Drops the calls of the first FreeSample; the SampleStop and SampleFree expected below are made
  // by Shutdown itself.
  NewCalls();
  sound.Shutdown();
  EXPECT_EQ(NewCalls(),
            (Calls{"SetVolume 80", "SampleStop 100", "SampleFree 100", "StreamFree 101", "Stop", "Free"}));
}

TEST(SoundManagerWithoutLibrary, EverythingAnswersNothing) {
  // The empty path leaves the library resource out of the module, so Init has nothing to load.
  test::UseSoundModule("", {});
  SoundManager sound;
  sound.Init(nullptr);
  EXPECT_FALSE(sound.IsReady());
  int index = 0;
  sound.LoadStream("music.ogg", 0, &index);
  sound.PlayStream(0, true);
  sound.SetMasterVolume(20);
  sound.Shutdown();
  EXPECT_EQ(index, -1);
  EXPECT_EQ(sound.GetStreamCount(), 0);
  EXPECT_EQ(sound.GetStreamName(0), nullptr);
  EXPECT_EQ(test::TempLibraryFiles(), 0);
  // These tests do not use the fixture, so they reset the module path themselves.
  SetResourceModulePath(nullptr);
}

TEST(SoundManagerWithoutLibrary, ResourceThatIsNoLibraryIsDeletedAgain) {
  std::string notALibrary = test::TempFolder() + "/garbage.bin";
  // The resource exists here but cannot be loaded as a library, so Init must also remove the
  // temporary file it wrote for it.
  test::WriteFile(notALibrary, "this is not a shared object");
  test::UseSoundModule(notALibrary, {});
  SoundManager sound;
  sound.Init(nullptr);
  EXPECT_FALSE(sound.IsReady());
  EXPECT_EQ(test::TempLibraryFiles(), 0);
  SetResourceModulePath(nullptr);
}

}  // namespace
