/*
 * Tests the manager that maps a file name and folder to a slot and hands out handles to the mesh
 * in it. Meshes arrive by three routes: loose files in a working folder, an archive installed as a
 * module resource, and bytes supplied by the caller. A failed load still takes a slot, so the
 * tests read failure from a null mesh and from the logged message boxes, not from the handle's
 * index.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/assets/ModelManager.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "tests/engine/assets/mesh/MeshImages.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kWarning = "EMD file Quad.EMD not loaded. There why some objects will be missed.";

// Gives each test one readable mesh and one three-byte file that cannot be parsed, plus a manager
// with no slots and a log of the message boxes shown.
struct ModelManagerTest : ::testing::Test {
  void SetUp() override {
    // Each test runs in its own working folder; slot folders hold 127 characters.
    folder = "Meshes/";
    mkdir("Meshes", 0755);
    std::vector<unsigned char> bytes = emd_test::QuadImage(0x0306).Bytes();
    test::WriteFile(folder + "Quad.EMD", std::string(bytes.begin(), bytes.end()));
    test::WriteFile(folder + "Broken.EMD", "emd");
  }
  std::string folder;
  ModelManager models;
  test::MessageBoxLog boxes;
};

// Installs the archive as the MEDIADATA resource of a stand-in module.
void InstallArchive(const RarArchiveWriter& archive) {
  std::string bytes = archive.Bytes();
  std::string module = test::TempFolder() + "/module.bin";
  test::WriteFile(module, "image");
  HANDLE update = BeginUpdateResourceA(module.c_str(), 0);
  // A failed ASSERT returns from this helper only, so the calling test carries on without an
  // installed archive.
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(MediaArchive::kResourceId), 0x400,
                              bytes.data(), static_cast<DWORD>(bytes.size())));
  // The zero means "do not discard": the resource is written to the module here, so the path is
  // handed over only afterwards.
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
}

}  // namespace

TEST_F(ModelManagerTest, OneSlotPerExactNameAndFolder) {
  ModelHandle first = models.Load("Quad.EMD", folder.c_str());
  ModelHandle again = models.Load("Quad.EMD", folder.c_str());
  ModelHandle variant = models.Load("quad.emd", folder.c_str());
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(again.index, 0);
  EXPECT_EQ(variant.index, 1) << "keys keep their letter case";
  EXPECT_STREQ(variant.name, "quad.emd");
  EXPECT_EQ(models.slotCount, 2);
  ASSERT_NE(models.GetMesh(first), nullptr);
  EXPECT_NE(models.GetMesh(variant), models.GetMesh(first));
  // Only Quad.EMD was written, so the absence of a box shows that the lower-case name loaded from
  // it too.
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ModelManagerTest, AnUnreadableFileShowsOneWarningPerLoad) {
  struct Case {
    bool quiet;
    size_t boxes;
  };
  const Case cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    test::MessageBoxLog log;
    ModelManager manager;
    manager.quiet = c.quiet;
    // Overwrites the fixture's good mesh, so the file is found but cannot be read.
    test::WriteFile(folder + "Quad.EMD", "emd");
    ModelHandle handle = manager.Load("Quad.EMD", folder.c_str());
    EXPECT_EQ(handle.index, 0);
    EXPECT_EQ(manager.GetMesh(handle), nullptr);
    ASSERT_EQ(log.Boxes().size(), c.boxes);
    // The quiet case logs no box, so indexing the log below would run past its end.
    if (c.boxes == 0) continue;
    EXPECT_EQ(log.Boxes()[0].text, kWarning);
    EXPECT_EQ(log.Boxes()[0].caption, "Warning!");
    EXPECT_EQ(log.Boxes()[0].type, MB_ICONEXCLAMATION);
  }
}

TEST_F(ModelManagerTest, AModelMissingFromTheArchiveIsLeftOutSilently) {
  // No archive is installed here. A missing entry gives no warning, whereas one that is present
  // but unreadable does, as the next test shows.
  models.packed = true;
  ModelHandle handle = models.Load("Quad.EMD", "Data/Meshes/");
  EXPECT_EQ(handle.index, 0);
  EXPECT_EQ(models.GetMesh(handle), nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ModelManagerTest, PackedMeshesComeFromTheArchive) {
  RarArchiveWriter archive;
  std::vector<unsigned char> bytes = emd_test::QuadImage(0x0306).Bytes();
  // Entries are stored with backslashes while the loads below ask with forward slashes, so the
  // lookup has to treat the two as equal.
  ASSERT_TRUE(archive.AddFile("Data\\Meshes\\Quad.EMD", std::string(bytes.begin(), bytes.end()), 0));
  ASSERT_TRUE(archive.AddFile("Data\\Meshes\\Broken.EMD", "emd", 0));
  InstallArchive(archive);
  models.packed = true;
  ModelHandle quad = models.Load("Quad.EMD", "Data/Meshes/");
  ASSERT_NE(models.GetMesh(quad), nullptr);
  EXPECT_EQ(models.GetMesh(quad)->locatorCount, 1);
  ModelHandle broken = models.Load("Broken.EMD", "Data/Meshes/");
  EXPECT_EQ(models.GetMesh(broken), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "present but unreadable";
  EXPECT_EQ(boxes.Boxes()[0].text, "EMD file Broken.EMD not loaded. There why some objects will be missed.");
  // The module path is set outside the fixture, so it does not go away with it and is cleared by
  // hand.
  SetResourceModulePath(nullptr);
}

TEST_F(ModelManagerTest, CallerBytesAndRetriesLoadIntoTheSameSlot) {
  ModelHandle failed = models.Load("Quad.EMD", "Elsewhere/");
  EXPECT_EQ(models.GetMesh(failed), nullptr);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  std::vector<unsigned char> bytes = emd_test::QuadImage(0x0303).Bytes();
  // The same name and folder now come with bytes in memory, so the retry needs no file and fills
  // the slot that the failed load left behind.
  ModelHandle retried = models.Load("Quad.EMD", "Elsewhere/", mesh_test::MallocCopy(bytes), bytes.size());
  EXPECT_EQ(retried.index, failed.index);
  ASSERT_NE(models.GetMesh(retried), nullptr);
  EXPECT_EQ(models.slotCount, 1);
}

TEST_F(ModelManagerTest, LoadAfterUnloadDoesNotDuplicateParts) {
  ModelHandle handle = models.Load("Quad.EMD", folder.c_str());
  EmdMesh* mesh = models.GetMesh(handle);
  ASSERT_NE(mesh, nullptr);
  models.Unload(handle);
  EXPECT_EQ(models.GetMesh(handle), nullptr);
  // The mesh is read through the old pointer after Unload, so the slot must empty the object and
  // keep it alive. The reload below has to reuse that same object.
  EXPECT_EQ(mesh->materialCount, 0);
  models.Load("Quad.EMD", folder.c_str());
  ASSERT_EQ(models.GetMesh(handle), mesh);
  // Parts left over from the first load would make this 2.
  EXPECT_EQ(mesh->partCount, 1);
  EXPECT_EQ(mesh->materialCount, 1);

  ModelHandle broken = models.Load("Broken.EMD", folder.c_str());
  // Slot 0 holds a mesh and slot 1 a failed load; the call must empty slot 0 without renumbering
  // the other.
  models.UnloadFirst();
  EXPECT_EQ(models.GetMesh(handle), nullptr) << "the first loaded slot";
  EXPECT_EQ(broken.index, 1);
}

TEST_F(ModelManagerTest, ForwardersIgnoreHandlesWithoutAMesh) {
  ModelHandle none;
  EXPECT_EQ(models.GetMesh(none), nullptr);
  ModelHandle beyond;
  // No slot exists yet, so index 5 checks the upper bound, while the default handle covers the
  // unset case.
  beyond.index = 5;
  EXPECT_EQ(models.GetMesh(beyond), nullptr);
  models.SetPosition(none, 1, 2, 3);
  models.Render(none);
  models.LoadTextures(none);
  models.ReleaseTextures(none);
  EXPECT_EQ(models.GetPosition(none), D3DXVECTOR3(0, 0, 0));
  D3DXMATRIX world = models.GetWorldMatrix(beyond);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&world));
  EXPECT_EQ(models.ScaleToHeight(none, 4), 0.0f);

  ModelHandle handle = models.Load("Quad.EMD", folder.c_str());
  models.SetPosition(handle, 1, 2, 3);
  EXPECT_EQ(models.GetPosition(handle), D3DXVECTOR3(1, 2, 3));
  // The quad is one unit high, so reaching height 4 takes a factor of 4 / 1 = 4, which also
  // appears as the matrix's Y scale.
  EXPECT_FLOAT_EQ(models.ScaleToHeight(handle, 4), 4.0f);
  EXPECT_EQ(models.GetScaleMatrix(handle)._22, 4.0f);
}
