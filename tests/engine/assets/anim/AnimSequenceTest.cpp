/*
 * Loads ESA bone and EFA point images built in memory and checks which ones are accepted and what
 * sampling returns between keys, on them and outside them. Both sequence types load through their
 * AnimSequence base, so the acceptance and truncation tests run the same steps on either. A
 * sequence has to load before it yields animation; until then sampling gives an identity matrix or
 * a zero vector. Times are in milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/EfaSequence.h"
#include "engine/assets/EsaSequence.h"
#include "tests/engine/assets/anim/AnimImages.h"

using anim_test::EfaImage;
using anim_test::EsaImage;

namespace {

// The length ends on the last key: 3 keys make (3 - 1) x 100 = 200 ms.
std::vector<unsigned char> WalkingBone(int keys) {
  return EsaImage(0x0303, (keys - 1) * 100, 100, {{"Hip", -1, keys, keys}});
}

}  // namespace

TEST(AnimSequence, AcceptsOnlyItsMagicAndExactVersion) {
  struct Case {
    std::vector<unsigned char> image;
    bool esa;
    bool loads;
  };
  std::vector<unsigned char> wrongMagic = WalkingBone(3);
  wrongMagic[0] = 'x';
  std::vector<unsigned char> noNul = WalkingBone(3);
  // The magic is four bytes with its closing zero, so "esa!" has to fail as well.
  noNul[3] = '!';
  // Each type takes one version, 0x0303 for ESA and 0x0306 for EFA, and the other type's number
  // does not help. A frame time of zero or less is refused too.
  const Case cases[] = {
      {WalkingBone(3), true, true},
      {EsaImage(0x0304, 200, 100, {{"Hip", -1, 3, 3}}), true, false},
      {EsaImage(0x0303, 200, 0, {{"Hip", -1, 3, 3}}), true, false},
      {wrongMagic, true, false},
      {noNul, true, false},
      {EfaImage(0x0306, 200, 100, "Part", 2, 3), false, true},
      {EfaImage(0x0303, 200, 100, "Part", 2, 3), false, false},
      {EfaImage(0x0306, 200, -5, "Part", 2, 3), false, false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EsaSequence esa;
    EfaSequence efa;
    // The cast gives both branches a common type; the two classes do not convert to each other.
    AnimSequence& sequence = cases[i].esa ? static_cast<AnimSequence&>(esa) : efa;
    EXPECT_EQ(sequence.Load("a", "", cases[i].image.data(), cases[i].image.size()), cases[i].loads) << i;
    EXPECT_EQ(sequence.IsLoaded(), cases[i].loads) << i;
    // The header of a refused image may hold a valid length, such as 200, which must not remain in
    // the sequence.
    if (!cases[i].loads) {
      EXPECT_EQ(sequence.GetLength(), 0) << i;
    }
  }
}

TEST(AnimSequence, RefusesEveryTruncatedImage) {
  const std::vector<unsigned char> images[] = {WalkingBone(4), EfaImage(0x0306, 300, 100, "Part", 3, 4)};
  for (int kind = 0; kind < 2; ++kind) {
    const std::vector<unsigned char>& image = images[kind];
    for (size_t size = 0; size < image.size(); ++size) {
      EsaSequence esa;
      EfaSequence efa;
      AnimSequence& sequence = kind == 0 ? static_cast<AnimSequence&>(esa) : efa;
      // The copy is exactly as long as the cut, so a read past its end leaves the buffer instead
      // of finding the rest of the image.
      std::vector<unsigned char> cut(image.begin(), image.begin() + size);
      EXPECT_FALSE(sequence.Load("a", "", cut.data(), cut.size())) << kind << " at " << size;
    }
  }
}

TEST(EsaSequence, SamplesBetweenKeysAndClampsAtTheEnd) {
  // 81 keys every 100 ms: x = 10 per key, rotation 90 degrees per key about Y.
  std::vector<unsigned char> image = WalkingBone(81);
  EsaSequence sequence;
  ASSERT_TRUE(sequence.Load("Walk.ESA", "\\Data\\Anim\\", image.data(), image.size()));
  EXPECT_EQ(sequence.GetLength(), 8000);
  EXPECT_EQ(sequence.GetFrameTime(), 100);
  struct Case {
    int time;
    float x;
    float yawDegrees;
  };
  // 150 ms is halfway between key 1 (x 10, 90 degrees) and key 2 (x 20, 180 degrees), giving 15
  // and 135. Key 80 at 8000 ms has turned 7200 degrees, 20 full turns, so its yaw is 0. Times past
  // either end take the nearest key.
  const Case cases[] = {{0, 0, 0},      {150, 15, 135}, {100, 10, 90},
                        {8000, 800, 0}, {9000, 800, 0}, {-20, 0, 0}};
  for (const Case& c : cases) {
    D3DXMATRIX m;
    sequence.SampleBone(&m, c.time, 0);
    EXPECT_NEAR(m._41, c.x, 1e-3) << c.time;
    float yaw = c.yawDegrees * 3.14159265f / 180.0f;
    // A rotation about Y in row-vector form: row 1 is (cos, 0, -sin).
    EXPECT_NEAR(m._11, std::cos(yaw), 1e-3) << c.time;
    EXPECT_NEAR(m._13, -std::sin(yaw), 1e-3) << c.time;
  }
  D3DXMATRIX outside;
  // The image has only bone 0, so index 1 gives the identity.
  sequence.SampleBone(&outside, 150, 1);
  EXPECT_EQ(outside, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  char technique[32] = "RenderEMD_Dir1";
  sequence.AppendSuffix(technique, sizeof technique);
  EXPECT_STREQ(technique, "RenderEMD_Dir1_Anim");
}

TEST(EsaSequence, ToleratesUnevenAndRepeatedKeys) {
  anim_test::ImageWriter w;
  w.Bytes("esa", 4).Short(0x0303).Int(200).Int(100).Int(1).Text("Hip").Int(-1);
  // Both keys are at time 0, so the distance between them is 0 and cannot be divided by; the first
  // key's x = 1 is expected. Without rotation keys the matrix keeps an identity rotation.
  w.Int(2).Int(0).Float(1).Float(2).Float(3).Int(0).Float(5).Float(5).Float(5);  // equal key times
  w.Int(0);                                                                      // no rotation keys
  EsaSequence sequence;
  ASSERT_TRUE(sequence.Load("a", "", w.bytes.data(), w.bytes.size()));
  D3DXMATRIX m;
  sequence.SampleBone(&m, 50, 0);
  EXPECT_FLOAT_EQ(m._41, 1.0f);
  EXPECT_FLOAT_EQ(m._11, 1.0f);
}

TEST(EfaSequence, SamplesPointsAndFindsPartsInAnyCase) {
  std::vector<unsigned char> image = EfaImage(0x0306, 300, 100, "Wing_L", 2, 4);
  EfaSequence sequence;
  ASSERT_TRUE(sequence.Load("Fly.efa", "", image.data(), image.size()));
  EXPECT_EQ(sequence.FindPart("WING_l"), 0);
  EXPECT_EQ(sequence.FindPart("Wing"), -1);
  D3DXVECTOR3 p;
  // Point 1 has y = 1 in all its keys, and x is halfway between keys 1 and 2, so 1.5.
  sequence.SamplePoint(&p, 150, 0, 1);
  EXPECT_NEAR(p.x, 1.5f, 1e-5);
  EXPECT_NEAR(p.y, 1.0f, 1e-5);
  sequence.SamplePoint(&p, 300, 0, 0);
  EXPECT_NEAR(p.x, 3.0f, 1e-5);
  sequence.SamplePoint(&p, 100, 0, 2);
  EXPECT_EQ(p, D3DXVECTOR3(0, 0, 0));
  // The normal's z goes from 1 at key 0 to -1 at key 1 and is 0 in the middle. There is one normal
  // per key, so index 3 below is out of range and gives the up vector, not zero.
  sequence.SampleNormal(&p, 50, 0, 0, 0);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  sequence.SampleNormal(&p, 50, 0, 0, 3);
  EXPECT_EQ(p, D3DXVECTOR3(0, 1, 0));
  char technique[32] = "RenderEMD";
  sequence.AppendSuffix(technique, sizeof technique);
  EXPECT_STREQ(technique, "RenderEMD");
}

TEST(AnimSequence, UnloadedSamplesIdentityAndZero) {
  EsaSequence esa;
  EfaSequence efa;
  EXPECT_FALSE(esa.Load("missing.ESA", "\\Data\\", nullptr, 0));
  D3DXMATRIX m;
  esa.SampleBone(&m, 100, 0);
  EXPECT_EQ(m, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  D3DXVECTOR3 p(9, 9, 9);
  efa.SamplePoint(&p, 100, 0, 0);
  EXPECT_EQ(p, D3DXVECTOR3(0, 0, 0));
  // The folder is kept even though the load failed.
  EXPECT_STREQ(esa.GetFolder(), "\\Data\\");
}
