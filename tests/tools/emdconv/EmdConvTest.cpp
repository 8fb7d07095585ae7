/*
 * Runs the converter at EMDCONV_PATH as a separate process and judges it by its exit status and
 * the files it leaves. Successful runs are loaded with the engine's EmdMesh, which ties the
 * command line, the conversion and the file format together in one check. Failing runs must return
 * the right status and leave no output file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/assets/EmdMesh.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

int RunConverter(const std::vector<std::string>& arguments) {
  // The array borrows the characters of the strings in arguments, which outlive the call, and ends
  // with a null pointer because RunProcess gets no count.
  std::vector<const char*> argv = {EMDCONV_PATH};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return RunProcess(argv.data());
}

// Eight corners but just two of the cube's faces, each in its own group, so the mesh has two parts
// that use four points each.
const char* kCube =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vn 0 0 -1\nvn 0 0 1\n"
    "g Front\nf 1//1 4//1 3//1 2//1\n"
    "g Back\nf 5//2 6//2 7//2 8//2\n";

}  // namespace

TEST(EmdConv, AConvertedObjLoadsAsAMesh) {
  std::string folder = test::TempFolder();
  test::WriteFile(folder + "/cube.obj", kCube);
  ASSERT_EQ(0, RunConverter({"obj", folder + "/cube.obj", folder + "/Cube.EMD", "--version", "0x0306"}));
  EmdMesh mesh;
  ASSERT_TRUE(mesh.Load((folder + "/Cube.EMD").c_str()));
  ASSERT_EQ(2, mesh.partCount);
  EXPECT_STREQ("Back", mesh.parts[1].name);
  EXPECT_EQ(4, mesh.parts[0].vertexCount);
  EXPECT_EQ(2, mesh.parts[0].groups[0].faceCount);
  // Z is mirrored: the OBJ's z = -1 face is the engine's z = +1 face.
  EXPECT_EQ(D3DXVECTOR3(-1, -1, 1), mesh.parts[0].points[0].position);
  EXPECT_EQ(D3DXVECTOR3(1, 1, 1), mesh.boxMax);
  EXPECT_EQ(D3DXVECTOR3(-1, -1, -1), mesh.boxMin);
}

TEST(EmdConv, WritesEveryMarkerAndTheColumn) {
  std::string folder = test::TempFolder() + "/Data/Editor/Meshes";
  ASSERT_EQ(0, RunConverter({"markers", folder}));
  // The sphere is asked for under two spellings that differ in case, and both must load.
  for (const char* name : {"sphere.EMD", "Sphere.emd", "arrow.EMD", "arrow_z.EMD", "camera.EMD", "fonar.EMD",
                           "Lamp.EMD", "speaker.EMD"}) {
    EmdMesh mesh;
    EXPECT_TRUE(mesh.Load((folder + "/" + name).c_str())) << name;
    D3DXVECTOR3 extent = mesh.boxMax - mesh.boxMin;
    // The box's diagonal must exceed half a unit, which rules out an empty or collapsed mesh that
    // still loads.
    EXPECT_GT(D3DXVec3Length(&extent), 0.5f) << name;
  }
  std::string column = test::TempFolder() + "/Column.EMD";
  ASSERT_EQ(0, RunConverter({"shape", "Column", column}));
  EmdMesh mesh;
  ASSERT_TRUE(mesh.Load(column.c_str()));
  EXPECT_EQ(2, mesh.boneCount);
  // The locator's name in the shape is "Tip", so this also shows that the search ignores case.
  EXPECT_EQ(0, mesh.FindLocator("tip"));
}

TEST(EmdConv, FailsWithoutLeavingAFile) {
  std::string folder = test::TempFolder();
  test::WriteFile(folder + "/broken.obj", "v 0 0 0\nf 1 2 3\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Status 1 stands for input that can't be converted and 2 for a wrong command line. The third
  // case has both faults, a broken OBJ and a refused version, and must give 2.
  const Case cases[] = {
      {{"obj", folder + "/broken.obj", folder + "/Out.EMD"}, 1},
      {{"obj", folder + "/missing.obj", folder + "/Out.EMD"}, 1},
      {{"obj", folder + "/broken.obj", folder + "/Out.EMD", "--version", "0x0304"}, 2},
      {{"shape", "teapot", folder + "/Out.EMD"}, 1},
      {{"convert"}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, RunConverter(c.arguments)) << c.arguments[0];
    EXPECT_NE(0, access((folder + "/Out.EMD").c_str(), F_OK));
  }
}
