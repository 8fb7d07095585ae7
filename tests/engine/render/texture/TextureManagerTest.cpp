/*
 * Exercises the loading side of the texture manager: images from disk or memory become slots, and
 * handles refer to those slots by index. The tests write encoded pictures into the working
 * folders, load them, then check the handle, the slot table, the log or the colours drawn with the
 * texture. Slots persist within a test, so the expected indices depend on the order of the loads.
 * Failed loads must give index -1, and binding such a handle clears the stage.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/render/TextureManager.h"
#include "tests/engine/render/texture/TextureTestSupport.h"

namespace {

using texture_test::Encode;
using texture_test::ImageKind;
using texture_test::Quadrants;
using texture_test::Solid;

// Opaque colours, one for each quadrant. The alpha byte is masked off before comparing, since the
// centres read back carry colour only.
const uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

struct TextureManagerTest : texture_test::TextureDevice {
  // The base SetUp goes first; the folders are relative paths and land in the working directory it
  // leaves behind. The results of mkdir are ignored, so a folder that already exists does no harm.
  void SetUp() override {
    TextureDevice::SetUp();
    mkdir("Textures", 0755);
    mkdir("Other", 0755);
  }
};

TEST_F(TextureManagerTest, EveryImageFormatSamplesToItsColours) {
  struct Case {
    ImageKind kind;
    const char* name;
    int tolerance;
  };
  // JPEG is lossy, so its colours may drift by up to 12; the other formats must return them
  // exactly.
  const Case cases[] = {{ImageKind::Bmp, "quad.bmp", 0},
                        {ImageKind::Png, "quad.png", 0},
                        {ImageKind::Jpg, "quad.jpg", 12},
                        {ImageKind::Tga, "quad.tga", 0},
                        {ImageKind::Dds, "quad.dds", 0}};
  for (const Case& c : cases) {
    std::string file = Encode(c.kind, Quadrants(16, kColours), 16, 16);
    test::WriteFile(std::string("Textures/") + c.name, file);
    TextureHandle loose = textures->Load(c.name, "Textures/", true);
    // The folder "Memory/" is only a label here. It keeps this name and folder pair apart from the
    // loose file's, so the lookup cannot simply hand back the texture loaded just before.
    TextureHandle memory =
        textures->LoadFromMemoryAuto(file.data(), static_cast<UINT>(file.size()), c.name, "Memory/", true);
    for (const TextureHandle& handle : {loose, memory}) {
      ASSERT_GE(handle.index, 0) << c.name << " in " << handle.folder;
      EXPECT_EQ(textures->slots[handle.index].type, Texture2D);
      std::vector<uint32_t> centres = QuadrantCentres(Show(handle));
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(centres[i], kColours[i] & 0xFFFFFF, c.tolerance))
            << c.name << " in " << handle.folder << " quadrant " << i << ": " << std::hex << centres[i];
      }
    }
  }
}

TEST_F(TextureManagerTest, SlotsAreSharedByExactNameAndFolder) {
  std::string file = Encode(ImageKind::Bmp, Solid(4, kColours[0]), 4, 4);
  test::WriteFile("Textures/rock.bmp", file);
  test::WriteFile("Other/rock.bmp", file);
  TextureHandle first = textures->Load("rock.bmp", "Textures/", true);
  ASSERT_EQ(first.index, 0);
  EXPECT_STREQ(first.name, "rock.bmp");
  EXPECT_STREQ(first.folder, "Textures/");
  EXPECT_EQ(textures->Load("rock.bmp", "Textures/", true).index, first.index);
  // Loose files resolve without regard to case, but slots compare exactly.
  TextureHandle otherCase = textures->Load("ROCK.bmp", "Textures/", true);
  TextureHandle otherFolder = textures->Load("rock.bmp", "Other/", true);
  // With false as the last argument the search for an existing slot is skipped, so this takes slot
  // 3 although slot 0 has the same name and folder.
  TextureHandle noLookup = textures->Load("rock.bmp", "Textures/", false);
  EXPECT_EQ(otherCase.index, 1);
  EXPECT_EQ(otherFolder.index, 2);
  EXPECT_EQ(noLookup.index, 3);
  for (const TextureHandle& handle : {otherCase, otherFolder, noLookup})
    EXPECT_TRUE(textures->IsLoaded(handle));
  // Five loads but four slots: the repeated load of rock.bmp from Textures/ shared slot 0.
  EXPECT_EQ(textures->slotCount, 4);
}

TEST_F(TextureManagerTest, AReleasedTextureLoadedAgainRefillsItsSlot) {
  test::WriteFile("Textures/rock.bmp", Encode(ImageKind::Bmp, Solid(4, kColours[1]), 4, 4));
  TextureHandle first = textures->Load("rock.bmp", "Textures/", true);
  textures->Load("other.bmp", "Textures/", true);
  // Release empties the slot but leaves it in the table with its name. That name is what lets the
  // next Load find the slot and fill it under the same index, so handles kept from before become
  // usable again.
  TextureSlot* slot = textures->Release(first.index);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(textures->IsLoaded(first));
  EXPECT_EQ(slot->texture, nullptr);
  EXPECT_STREQ(slot->name, "rock.bmp");
  TextureHandle again = textures->Load("rock.bmp", "Textures/", true);
  EXPECT_EQ(again.index, first.index);
  EXPECT_TRUE(textures->IsLoaded(again));
  // An index outside the table yields null instead of a slot.
  EXPECT_EQ(textures->Release(99), nullptr);
}

TEST_F(TextureManagerTest, TheFormatFollowsTheNamesLastLetter) {
  // The device offers no DXT format.
  EXPECT_FALSE(textures->dxtAvailable);
  struct Case {
    bool dxt, compression;
    const char* name;
    D3DFORMAT format;
  };
  // Names ending in g or p get the compressed format, but only when both flags are on. Those
  // ending in s or a, in either case, get D3DFMT_UNKNOWN, as does the empty name; D3DX then takes
  // the format from the file.
  const Case cases[] = {
      {true, true, "grass.jpg", D3DFMT_DXT5},     {true, true, "grass.bmp", D3DFMT_DXT5},
      {true, true, "grass.png", D3DFMT_DXT5},     {true, true, "grass.dds", D3DFMT_UNKNOWN},
      {true, true, "GRASS.DDS", D3DFMT_UNKNOWN},  {true, true, "grass.tga", D3DFMT_UNKNOWN},
      {true, true, "grass.TGA", D3DFMT_UNKNOWN},  {true, true, "", D3DFMT_UNKNOWN},
      {true, false, "grass.jpg", D3DFMT_UNKNOWN}, {false, true, "grass.jpg", D3DFMT_UNKNOWN},
      {false, true, "grass.dds", D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    // The flags are set by hand because this device would leave the compressed branch unreached.
    textures->dxtAvailable = c.dxt;
    textures->dxtFormat = D3DFMT_DXT5;
    textures->compression = c.compression;
    EXPECT_EQ(textures->FormatForName(c.name), c.format) << c.name << " dxt " << c.dxt;
  }
  // A compressed format the device lacks still loads.
  textures->dxtAvailable = true;
  textures->compression = true;
  test::WriteFile("Textures/grass.jpg", Encode(ImageKind::Jpg, Solid(8, kColours[2]), 8, 8));
  EXPECT_GE(textures->Load("grass.jpg", "Textures/", true).index, 0);
}

TEST_F(TextureManagerTest, BadImagesGiveNoTextureAndOneLogLine) {
  std::string png = Encode(ImageKind::Png, Solid(8, kColours[0]), 8, 8);
  // A single row of 5000 pixels at three bytes each. The bitmap is well formed, so what gets it
  // refused is its width.
  std::vector<uint8_t> wide(5000 * 3, 0x80);
  std::string tooWide;
  stbi_write_bmp_to_func(texture_test::Append, &tooWide, 5000, 1, 3, wide.data());
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each entry breaks at a different point. Forty bytes of PNG hold the signature and the 33-byte
  // mark of the IHDR end but no complete image data, and 128 bytes of DDS are exactly the header
  // without a texel.
  const Case cases[] = {{"truncated.png", png.substr(0, 40)},
                        {"garbage.bmp", "this is no picture at all"},
                        {"empty.jpg", ""},
                        {"wide.bmp", tooWide},
                        {"header.dds", Encode(ImageKind::Dds, Solid(4, 0), 4, 4).substr(0, 128)}};
  for (const Case& c : cases) {
    TextureHandle memory =
        textures->LoadFromMemoryAuto(c.bytes.data(), static_cast<UINT>(c.bytes.size()), c.name, "", true);
    test::WriteFile(std::string("Textures/") + c.name, c.bytes);
    TextureHandle loose = textures->Load(c.name, "Textures/", true);
    for (const TextureHandle& handle : {memory, loose}) {
      EXPECT_EQ(handle.index, -1) << c.name;
      EXPECT_STREQ(handle.name, c.name);
      EXPECT_FALSE(textures->IsLoaded(handle));
    }
    std::string log = TakeLog();
    std::string line = std::string("Texture ") + c.name + " not loaded\r\n";
    // The second search starts one character past the first hit, so it needs a second copy of the
    // line: one from the memory load and one from the loose load.
    size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(line, first + 1), std::string::npos) << "once for each load: " << log;
  }
  // Drawing with a failed handle unbinds the stage.
  textures->SetTexture(0, textures->Load("rock.bmp", "Textures/", true));
  EXPECT_EQ(Bound(0), nullptr);
}

TEST_F(TextureManagerTest, NoNameLoadsNothing) {
  // "none" is the name an empty handle carries, so it is treated like no name at all. Neither
  // string takes a slot.
  for (const char* name : {"none", ""}) {
    TextureHandle handle = textures->Load(name, "Textures/", true);
    EXPECT_EQ(handle.index, -1);
  }
  EXPECT_EQ(textures->slotCount, 0);
}

TEST_F(TextureManagerTest, SetTextureBindsUnbindsAndIgnoresBadRequests) {
  test::WriteFile("Textures/rock.bmp", Encode(ImageKind::Bmp, Solid(4, kColours[0]), 4, 4));
  TextureHandle rock = textures->Load("rock.bmp", "Textures/", true);
  ASSERT_EQ(textures->SetTexture(3, rock), D3D_OK);
  EXPECT_EQ(Bound(3), textures->slots[rock.index].texture);
  // A default handle refers to no slot; binding it is the way to clear a stage.
  TextureHandle none;
  textures->SetTexture(3, none);
  EXPECT_EQ(Bound(3), nullptr);
  textures->SetTexture(3, rock);
  TextureHandle outOfRange = rock;
  // Only slot 0 is in use, so index 7 is out of range. Stage 8 below is too, as stages run from 0
  // to 7. Both calls return 0, which equals D3D_OK, so the result alone cannot show that nothing
  // was bound; the last check does.
  outOfRange.index = 7;
  EXPECT_EQ(textures->SetTexture(3, outOfRange), 0);
  EXPECT_EQ(textures->SetTexture(8, none), 0);
  EXPECT_EQ(Bound(3), textures->slots[rock.index].texture) << "bad requests change nothing";
}

}  // namespace
