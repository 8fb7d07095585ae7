// The sky box: its mesh against the table it is specified by, the technique
// its power chooses, the power ramps, its sides in the scene file, and six
// coloured sides read back from the screen.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/files/TextFileWriter.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "nodes/landscape/SkyBox.h"
#include "scene/NamedGroups.h"
#include "scene/NodeCommand.h"
#include "tests/nodes/landscape/WaterNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives a sky box through its vertex buffer, its commands, its saved text and the pixels it
// renders, and compares the results with values written out here. Saved and Load carry a node's
// properties out to scene text and back in, and CentreSeen renders one frame and returns its
// middle pixel. The coloured sides are written to disk before the node is told their names, so a
// wrong colour in the middle means a wrong side or turn. In the ramp test, playing is switched on
// before BeginPlay and off after EndPlay.
void Send(SceneNode* node, const char* command, std::vector<const char*> args) {
  NodeCommand sent(command, static_cast<int>(args.size()), args.data());
  node->HandleCommand(sent.command, sent.argCount, sent.args);
}

// The sides' corners in vertex order (x, y, z, u, v) and their normals.
struct Corner {
  float x, y, z, u, v;
};
// Six corners make two separate triangles, so two of them occur twice. One normal serves all six
// and points into the box: the side at z = 1000 has nz = -1.
struct SideTable {
  float nx, ny, nz;
  Corner corners[6];
};
// Rows follow the side index, so a failure printed as "2:3" is the fourth corner of the third row,
// vertex 6 * 2 + 3 = 15 of the buffer.
const SideTable kTable[6] = {
    {0,
     0,
     -1,
     {{-1000, -750, 1000, 1, 1},
      {-1000, 750, 1000, 1, 0},
      {1000, 750, 1000, 0, 0},
      {1000, 750, 1000, 0, 0},
      {1000, -750, 1000, 0, 1},
      {-1000, -750, 1000, 1, 1}}},
    {0,
     0,
     1,
     {{-1000, 750, -1000, 0, 0},
      {-1000, -750, -1000, 0, 1},
      {1000, 750, -1000, 1, 0},
      {1000, -750, -1000, 1, 1},
      {1000, 750, -1000, 1, 0},
      {-1000, -750, -1000, 0, 1}}},
    {1,
     0,
     0,
     {{-1000, -750, -1000, 1, 1},
      {-1000, 750, -1000, 1, 0},
      {-1000, 750, 1000, 0, 0},
      {-1000, 750, 1000, 0, 0},
      {-1000, -750, 1000, 0, 1},
      {-1000, -750, -1000, 1, 1}}},
    {-1,
     0,
     0,
     {{1000, 750, -1000, 0, 0},
      {1000, -750, -1000, 0, 1},
      {1000, 750, 1000, 1, 0},
      {1000, 750, 1000, 1, 0},
      {1000, -750, -1000, 0, 1},
      {1000, -750, 1000, 1, 1}}},
    {0,
     -1,
     0,
     {{-1000, 750, -1000, 0, 0},
      {1000, 750, -1000, 0, 1},
      {1000, 750, 1000, 1, 1},
      {1000, 750, 1000, 1, 1},
      {-1000, 750, 1000, 1, 0},
      {-1000, 750, -1000, 0, 0}}},
    {0,
     1,
     0,
     {{1000, -750, -1000, 1, 1},
      {-1000, -750, -1000, 0, 1},
      {1000, -750, 1000, 1, 0},
      {1000, -750, 1000, 1, 0},
      {-1000, -750, -1000, 0, 1},
      {-1000, -750, 1000, 0, 0}}},
};

class SkyBoxTest : public test::WaterNodeDevice {
 protected:
  // One picture per side, each its own colour.
  SkyBox* MakeColouredSky() {
    // mkdir creates a single level, so the parent folder has to come first. Its result is ignored,
    // which lets an existing folder pass.
    mkdir("Data/Textures", 0755);
    mkdir("Data/Textures/SkyBox", 0755);
    SkyBox* sky = Make<SkyBox>();
    for (int side = 0; side < SkyBoxMesh::SideCount; ++side) {
      const std::string name = std::string("Side") + std::to_string(side) + ".bmp";
      const uint32_t colour = kColours[side];
      test::WriteFile("Data/Textures/SkyBox/" + name,
                      SolidBmp(4, 4, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
      sky->SetSide(side, name.c_str());
      // An index of -1 means no picture was loaded. Checking it here keeps a missing texture from
      // showing up later as a puzzling colour.
      EXPECT_NE(-1, sky->sides[side].texture.index) << side;
    }
    return sky;
  }

  uint32_t CentreSeen(SkyBox* sky, D3DXVECTOR3 eye) {
    // The target is the eye plus one unit of z, so the view direction stays +z wherever the eye
    // stands.
    LookAt(eye, eye + D3DXVECTOR3(0, 0, 1));
    // Black is none of the six side colours, so a box that isn't drawn cannot pass.
    BeginFrame(0xFF000000);
    sky->Render(0, SkyBox::RenderLevel);
    // The mask drops alpha, because kColours holds only red, green and blue.
    return At(EndFrame(), ScreenSide / 2, ScreenSide / 2) & 0xFFFFFF;
  }

  static std::string Saved(SkyBox* sky) {
    const std::string path = test::TempFolder() + "/sides.xml";
    {
      // The inner block destroys the writer before the file is read back.
      TextFileWriter writer;
      EXPECT_TRUE(writer.Open(path.c_str()));
      writer.WriteIndented(0, "<Properties>\n");
      sky->SaveProperties(writer);
      writer.WriteIndented(0, "</Properties>\n");
    }
    return test::ReadFile(path);
  }

  static void Load(SkyBox* sky, const std::string& xml) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // A failed ASSERT returns from this helper only; the calling test carries on with the node
    // unchanged.
    ASSERT_FALSE(document.Error()) << xml;
    sky->LoadProperties(document.FirstChildElement("Properties"));
  }

  // Front, Back, Right, Left, Up, Down.
  static constexpr uint32_t kColours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
};

TEST_F(SkyBoxTest, TheMeshIsTheBoxOfTheTable) {
  SkyBox* sky = Make<SkyBox>();
  const MeshVertex* vertices =
      static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(sky->vertexBuffer));
  ASSERT_NE(nullptr, vertices);
  for (int side = 0; side < 6; ++side) {
    for (int k = 0; k < 6; ++k) {
      const MeshVertex& v = vertices[6 * side + k];
      const Corner& c = kTable[side].corners[k];
      // Exact comparison is fine here: the table's values are small whole numbers, which a float
      // holds without rounding.
      EXPECT_TRUE(v.x == c.x && v.y == c.y && v.z == c.z && v.u == c.u && v.v == c.v) << side << ":" << k;
      EXPECT_TRUE(v.nx == kTable[side].nx && v.ny == kTable[side].ny && v.nz == kTable[side].nz) << side;
      EXPECT_EQ(0xFFFFFFFFu, v.colour);
    }
  }
  g_BufferManager.UnlockVertexBuffer(sky->vertexBuffer);
  NamedGroup* group = NamedGroups::Instance().Find("SkyBox");
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(1u, group->members.size());
}

TEST_F(SkyBoxTest, PowerChoosesTheTechniqueAndRamps) {
  SkyBox* sky = Make<SkyBox>();
  EXPECT_STREQ("SkyBox", sky->Technique());
  sky->power = 0.999f;
  EXPECT_STREQ("SkyBoxBlend", sky->Technique());
  sky->power = 1.0f;
  SetPlaying(true);
  sky->BeginPlay();
  // The argument is the time of a full ramp: 2 of 4 seconds take power from 1 to 1 - 2/4 = 0.5,
  // and 2 more bring it to 0.
  Send(sky, "vanish", {"4"});
  sky->Update(2.0f, -34);
  EXPECT_FLOAT_EQ(0.5f, sky->power);
  sky->Update(2.0f, -34);
  EXPECT_EQ(0.0f, sky->power);
  Send(sky, "appear", {"0"});
  sky->Update(0.5f, -34);
  EXPECT_FLOAT_EQ(0.5f, sky->power) << "a time of 0 moves at 1 per second";
  // Ending play drops the half-finished ramp and puts power back to the 1 it had when play began.
  sky->EndPlay();
  EXPECT_EQ(1.0f, sky->power);
  SetPlaying(false);
}

TEST_F(SkyBoxTest, SidesInTheSceneFile) {
  SkyBox* sky = Make<SkyBox>();
  const std::string fresh = Saved(sky);
  size_t count = 0;
  for (size_t at = fresh.find("<Side val=\"Not Loaded\">\r\n</Side>\r\n"); at != std::string::npos;
       at = fresh.find("<Side val=\"Not Loaded\">", at + 1))
    ++count;
  EXPECT_EQ(6u, count) << fresh;

  // The unknown element is skipped without using up a side, so c.jpg lands in side 2.
  Load(sky,
       "<Properties><Side val=\"a.jpg\"></Side><Side val=\"say &quot;b&amp;c&quot;.jpg\"></Side>"
       "<Other/><Side val=\"c.jpg\"></Side></Properties>");
  EXPECT_STREQ("a.jpg", sky->sides[0].fileName);
  EXPECT_STREQ("say \"b&c\".jpg", sky->sides[1].fileName);
  EXPECT_STREQ("c.jpg", sky->sides[2].fileName);
  for (int side = 3; side < 6; ++side) EXPECT_STREQ("Not Loaded", sky->sides[side].fileName) << side;
  EXPECT_EQ(-1, sky->sides[0].texture.index) << "a missing picture leaves the side untextured";

  // The second name holds a quote and an ampersand, so this round trip works only if saving
  // escapes them again.
  SkyBox* again = Make<SkyBox>();
  Load(again, Saved(sky));
  for (int side = 0; side < 6; ++side) EXPECT_STREQ(sky->sides[side].fileName, again->sides[side].fileName);

  // A name longer than the field is cut to SideNameSize - 1 characters, which leaves room for the
  // terminating zero.
  const std::string longName(300, 'n');
  Load(sky, "<Properties><Side val=\"" + longName + "\"></Side></Properties>");
  EXPECT_EQ(std::string(SkyBox::SideNameSize - 1, 'n'), sky->sides[0].fileName);
}

// The camera's place never moves the box; the node's turn does: a quarter
// turn about y brings the left side in front.
TEST_F(SkyBoxTest, SixColouredSidesAroundTheEye) {
  SkyBox* sky = MakeColouredSky();
  EXPECT_EQ(kColours[SkyBoxMesh::Front], CentreSeen(sky, D3DXVECTOR3(0, 0, 0)));
  // This eye is 2500 units back, well outside a box reaching 1000 from its centre, so the front is
  // seen only if the box travels with the eye.
  EXPECT_EQ(kColours[SkyBoxMesh::Front], CentreSeen(sky, D3DXVECTOR3(300, 40, -2500)));
  sky->Rotate(0, 90, 0);
  EXPECT_EQ(kColours[SkyBoxMesh::Left], CentreSeen(sky, D3DXVECTOR3(0, 0, 0)));
}

}  // namespace
