/*
 * Tests animated textures, which are text lists of image names with a duration in seconds. A list
 * loaded from memory, from a loose file or from the packed archive becomes one slot whose frames
 * refer to other textures. Tick moves the clock on, and SetTexture picks the frame for the current
 * time and binds its texture. A test thus ticks, binds again, and compares the bound pointer or
 * the drawn colour with that of a frame image.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/render/texture/TextureTestSupport.h"

namespace {

using texture_test::Encode;
using texture_test::ImageKind;
using texture_test::Solid;

const uint32_t kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

struct IflAnimationTest : texture_test::TextureDevice {
  void SetUp() override {
    TextureDevice::SetUp();
    mkdir("Anim", 0755);
    // Each image is one solid colour, so a drawn pixel tells which frame was shown.
    for (int i = 0; i < 4; ++i) {
      test::WriteFile(FrameFile(i), Encode(ImageKind::Bmp, Solid(4, kFrameColours[i]), 4, 4));
    }
  }
  void TearDown() override {
    // Undoes the path set by the packed test. TearDown also runs when an ASSERT has left the test
    // early, so the path does not carry over into the next test.
    SetResourceModulePath(nullptr);
    TextureDevice::TearDown();
  }
  static std::string FrameFile(int i) { return "Anim/f" + std::to_string(i) + ".bmp"; }

  TextureHandle FromMemory(const std::string& text, const char* name = "anim.ifl") {
    return textures->LoadFromMemoryAuto(text.data(), static_cast<UINT>(text.size()), name, "Anim/", true);
  }
  // The texture of the frame image file i.
  IDirect3DBaseTexture9* FrameTexture(int i) {
    // Loading a name again gives the slot the animation's frame already uses, which is what makes
    // comparing pointers meaningful.
    return textures->slots[textures->Load(("f" + std::to_string(i) + ".bmp").c_str(), "Anim/", true).index]
        .texture;
  }
  IDirect3DBaseTexture9* BoundAfter(const TextureHandle& handle) {
    // The frame is chosen while binding, so the handle must be set again after a Tick before the
    // change can be seen.
    textures->SetTexture(0, handle);
    return Bound(0);
  }
};

TEST_F(IflAnimationTest, TheFrameAdvancesWithTheTick) {
  // Four frames of 0.25 s last 1 s in total. A tick of 1.0 wraps exactly to 0 and shows frame 0
  // again; 0.3 falls in frame 1, and 0.3 + 0.5 = 0.8 in frame 3, which starts at 0.75.
  TextureHandle anim = FromMemory("f0.bmp 0.25\r\nf1.bmp 0.25\r\nf2.bmp 0.25\r\nf3.bmp 0.25\r\n");
  ASSERT_GE(anim.index, 0);
  const TextureSlot& slot = textures->slots[anim.index];
  EXPECT_EQ(slot.type, TextureIfl);
  ASSERT_EQ(slot.frames.size(), 4u);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(0));
  textures->Tick(1.0f);
  EXPECT_EQ(textures->slots[anim.index].animationTime, 0.0f);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(0));
  textures->Tick(0.3f);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(1));
  textures->Tick(0.5f);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(3));
  // A clock far past the end wraps in one step.
  textures->Tick(1000000.3f);
  EXPECT_LT(textures->slots[anim.index].animationTime, 1.0f);
}

TEST_F(IflAnimationTest, TheFrameShowsInThePicture) {
  TextureHandle anim = FromMemory("f2.bmp 0.5\nf3.bmp 0.5\n");
  // Alpha is masked off, and the tolerance of 0 demands the exact colour. After 0.75 s the second
  // frame, which runs from 0.5 to 1.0, must show.
  EXPECT_TRUE(Near(QuadrantCentres(Show(anim))[3], kFrameColours[2] & 0xFFFFFF, 0));
  textures->Tick(0.75f);
  EXPECT_TRUE(Near(QuadrantCentres(Show(anim))[3], kFrameColours[3] & 0xFFFFFF, 0));
}

TEST_F(IflAnimationTest, FortyLinesMakeThirtyTwoFramesAndEmptyLinesNeverShow) {
  std::string forty;
  // A list is cut at 32 frames; the remaining eight lines are dropped without failing the load.
  for (int i = 0; i < 40; ++i) forty += "f" + std::to_string(i % 4) + ".bmp 0.1\r\n";
  EXPECT_EQ(textures->slots[FromMemory(forty, "forty.ifl").index].frames.size(), 32u);

  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "f" + std::to_string(i % 4) + ".bmp 0.5\r\n";
  // The three empty lines do become frames, 17 + 3 = 20, but must not be bound. The named frames
  // last 17 * 0.5 = 8.5 s and the loop covers 10 s, so it passes the end of the list and wraps.
  TextureHandle anim = FromMemory(seventeen + "\r\n\r\n\r\n", "seventeen.ifl");
  ASSERT_EQ(textures->slots[anim.index].frames.size(), 20u);
  for (int step = 0; step < 40; ++step) {
    EXPECT_NE(BoundAfter(anim), nullptr) << "at " << step * 0.25f << " s";
    textures->Tick(0.25f);
  }
}

TEST_F(IflAnimationTest, MissingFramesKeepTheirTimeAndShowNothing) {
  struct Case {
    const char* name;
    const char* absent;
  };
  // A list named inside another list is treated like a missing image, so lists do not nest.
  const Case cases[] = {{"gap.ifl", "missing.bmp"}, {"nested.ifl", "other.ifl"}};
  for (const Case& c : cases) {
    std::string text = std::string("f0.bmp 1\r\n") + c.absent + " 1\r\nf1.bmp 1\r\n";
    TextureHandle anim = FromMemory(text, c.name);
    ASSERT_GE(anim.index, 0) << c.name;
    const TextureSlot& slot = textures->slots[anim.index];
    ASSERT_EQ(slot.frames.size(), 3u) << c.name;
    EXPECT_EQ(slot.frames[1].texture.index, -1) << c.name;
    EXPECT_FLOAT_EQ(slot.frames[1].duration, 1.0f) << c.name;
    EXPECT_NE(TakeLog().find(c.absent), std::string::npos) << c.name;
    EXPECT_EQ(BoundAfter(anim), FrameTexture(0)) << c.name;
    // At 1.5 s the clock is inside the gap, which lasts from 1 to 2; one more second gives 2.5,
    // inside the last frame. Dropping the absent frame would shift everything after it.
    textures->Tick(1.5f);
    EXPECT_EQ(BoundAfter(anim), nullptr) << c.name << ": the gap binds nothing";
    textures->Tick(1.0f);
    EXPECT_EQ(BoundAfter(anim), FrameTexture(1)) << c.name << ": later frames keep their time";
  }
}

TEST_F(IflAnimationTest, ListsOfNothingOrOfListsLoadNothing) {
  struct Case {
    const char* name;
    std::string text;
  };
  // No row yields a usable frame: a list naming itself, no text, blank lines, lists only (the
  // extension is matched whatever its case) and an image that does not exist. The whole list is
  // then refused with index -1.
  const Case cases[] = {{"self.ifl", "self.ifl 1\r\n"},
                        {"empty.ifl", ""},
                        {"blank.ifl", "\r\n\r\n"},
                        {"outer.ifl", "self.ifl 0.5\r\nother.IFL 0.5\r\n"},
                        {"missing.ifl", "gone.bmp 1\r\n"}};
  for (const Case& c : cases) {
    test::WriteFile(std::string("Anim/") + c.name, c.text);
    // The same text goes through memory and through the file on disk, and both ways must refuse
    // it. Binding the refused handle leaves the stage empty.
    for (const TextureHandle& handle : {FromMemory(c.text, c.name), textures->Load(c.name, "Anim/", true)}) {
      EXPECT_EQ(handle.index, -1) << c.name;
      textures->SetTexture(0, handle);
      EXPECT_EQ(Bound(0), nullptr);
    }
    EXPECT_NE(TakeLog().find(std::string("Texture ") + c.name + " not loaded"), std::string::npos) << c.name;
  }
}

TEST_F(IflAnimationTest, AListOfFramesThatNeverLastShowsItsFirstFrame) {
  // The durations add up to 0, so there is no period to wrap the clock by; the first frame must
  // still be found.
  TextureHandle anim = FromMemory("f2.bmp 0\r\nf3.bmp 0\r\n");
  textures->Tick(0.5f);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(2));
}

TEST_F(IflAnimationTest, LooseListsArePairsOfNameAndSeconds) {
  // Tabs, spaces and line ends separate alike here, so the pair "f3.bmp" and 0.5 may be split
  // across two lines. The three frames last 1.5 s, and 1.2 falls in the third.
  test::WriteFile("Anim/loose.ifl", "f1.bmp\t0.5\nf2.bmp 0.5 f3.bmp\n0.5");
  TextureHandle anim = textures->Load("loose.ifl", "Anim/", true);
  ASSERT_GE(anim.index, 0);
  EXPECT_EQ(textures->slots[anim.index].frames.size(), 3u);
  textures->Tick(1.2f);
  EXPECT_EQ(BoundAfter(anim), FrameTexture(3));
  EXPECT_EQ(textures->Load("loose.ifl", "Anim/", true).index, anim.index) << "shared";
  EXPECT_EQ(textures->Load("absent.ifl", "Anim/", true).index, -1);
}

TEST_F(IflAnimationTest, PackedTexturesComeFromTheArchive) {
  RarArchiveWriter archive;
  archive.AddFolder("Anim", 0);
  // Only f0 and f1 are packed. f2 stays on disk alone, so asking for it later shows whether
  // loading falls back to loose files.
  ASSERT_TRUE(archive.AddFile("Anim\\f0.bmp", test::ReadFile(FrameFile(0)), 0));
  ASSERT_TRUE(archive.AddFile("Anim\\f1.bmp", test::ReadFile(FrameFile(1)), 0));
  ASSERT_TRUE(archive.AddFile("Anim\\water.ifl", "f0.bmp 0.5\r\nf1.bmp 0.5\r\n", 0));
  std::string module = test::TempFolder() + "/module.bin";
  test::WriteFile(module, "image");
  HANDLE update = BeginUpdateResourceA(module.c_str(), 0);
  std::string bytes = archive.Bytes();
  ASSERT_TRUE(UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(MediaArchive::kResourceId), 0x400,
                              bytes.data(), static_cast<DWORD>(bytes.size())));
  // The second argument of 0 commits the update, which has to happen before the module is named as
  // the source of the archive and packed loading is switched on.
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
  textures->SetPacked(true);

  TextureHandle frame = textures->Load("f0.bmp", "Anim\\", false);
  ASSERT_GE(frame.index, 0);
  EXPECT_TRUE(textures->slots[frame.index].fromMemory);
  EXPECT_EQ(textures->Load("f0.bmp", "Anim\\", false).index, frame.index) << "archive loads always look up";
  TextureHandle water = textures->Load("water.ifl", "Anim\\", true);
  ASSERT_GE(water.index, 0);
  ASSERT_EQ(textures->slots[water.index].frames.size(), 2u);
  // The list's first frame shares the slot of the image loaded directly before it, so the
  // archive's image is not loaded twice.
  EXPECT_EQ(textures->slots[water.index].frames[0].texture.index, frame.index);
  EXPECT_TRUE(Near(QuadrantCentres(Show(water))[0], kFrameColours[0] & 0xFFFFFF, 0));
  // Missing from the archive: silently nothing (the loose file is not read).
  std::string before = TakeLog();
  EXPECT_EQ(textures->Load("f2.bmp", "Anim\\", true).index, -1);
  EXPECT_EQ(TakeLog().find("f2.bmp"), std::string::npos);
}

}  // namespace
