/*
 * Runs the file dialog functions without a user: a recorder set with SetFileDialogRecorder
 * receives the filled OPENFILENAMEA and returns the path to be chosen, with an empty string for a
 * cancel. The tests check both directions, what the functions ask the dialog for and how they turn
 * the answer into their output buffers. The last test calls GetSaveFileNameA directly to check how
 * the extension is added.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/files/FileDialogs.h"
#include "platform/dialog/Dialog.h"

namespace {

std::string WorkingFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The texts of a filter list, up to the empty one that ends it.
std::vector<std::string> FilterTexts(const char* list) {
  std::vector<std::string> texts;
  // Texts stand one after another, each ended by a zero byte, so the next begins one past the
  // length of the last. The list "*.xml", "*.xml" and an empty text gives two strings; a null list
  // gives none.
  for (; list && *list; list += texts.back().size() + 1) texts.push_back(list);
  return texts;
}

// A window of the tools as the dialogs take it, never looked into.
HWND const kOwner = reinterpret_cast<HWND>(0x5150);

class FileDialogsTest : public ::testing::Test {
 protected:
  // The recorders capture locals of their test by reference, so one left in place would later
  // refer to variables that no longer exist.
  void TearDown() override { SetFileDialogRecorder(nullptr); }
};

TEST_F(FileDialogsTest, GivesTheChosenFileRelativeToTheWorkingFolder) {
  std::string working = WorkingFolder();
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    EXPECT_FALSE(save);
    EXPECT_STREQ(dialog.lpstrTitle, "Open File");
    EXPECT_EQ(FilterTexts(dialog.lpstrFilter), (std::vector<std::string>{"*.xml", "*.xml"}));
    EXPECT_EQ(dialog.hwndOwner, kOwner);
    EXPECT_STREQ(dialog.lpstrFile, "*.xml");
    EXPECT_STREQ(dialog.lpstrDefExt, "*.xml");
    EXPECT_EQ(dialog.nFilterIndex, 1u);
    EXPECT_EQ(dialog.Flags, OFN_FILEMUSTEXIST);
    EXPECT_EQ(std::string(dialog.lpstrInitialDir), working + "\\Data\\");
    // A dialog may change the working folder while it is open. Moving to the root here shows that
    // the result is still measured from the folder in use before the call, and that this folder is
    // restored afterwards.
    EXPECT_EQ(chdir("/"), 0);
    return working + "/Data/Scenes/demo.xml";
  });
  char name[kFileDialogBufferSize] = "old";
  char folder[kFileDialogBufferSize] = "old";
  ASSERT_TRUE(ShowOpenFileDialog(name, folder, "\\Data\\", "*.xml", kOwner));
  EXPECT_STREQ(name, "demo.xml");
  // The folder comes back without the working folder in front and with its final slash, so folder
  // and name can be joined directly.
  EXPECT_STREQ(folder, "Data/Scenes/");
  EXPECT_EQ(WorkingFolder(), working);
}

TEST_F(FileDialogsTest, CancelAndOutsideFilesLeaveTheOutputs) {
  // In these cases no relative name that fits can be given. The buffers start as "old" to show
  // that a refusal writes to neither of them, not even partly.
  struct Case {
    const char* what;
    std::string chosen;
  } cases[] = {{"cancel", ""},
               {"outside", "/etc/passwd"},
               {"too long", WorkingFolder() + "/" + std::string(600, 'x')}};
  for (const Case& c : cases) {
    SetFileDialogRecorder([&](const OPENFILENAMEA&, bool) { return c.chosen; });
    char name[kFileDialogBufferSize] = "old";
    char folder[kFileDialogBufferSize] = "old";
    EXPECT_FALSE(ShowOpenFileDialog(name, folder, "\\Data\\", "*.*", nullptr)) << c.what;
    EXPECT_STREQ(name, "old");
    EXPECT_STREQ(folder, "old");
  }
}

TEST_F(FileDialogsTest, PanelDialogsAskUnderTheirTitleForTheirNamedFilter) {
  std::string working = WorkingFolder();
  // The fields are copied into strings because the dialog structure and its texts need not outlive
  // the call to the recorder.
  struct Asked {
    bool save;
    std::string title;
    std::vector<std::string> filters;
    std::string file, extension, folder;
    DWORD flags;
    HWND owner;
  } asked;
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    asked = {save,
             dialog.lpstrTitle,
             FilterTexts(dialog.lpstrFilter),
             dialog.lpstrFile,
             dialog.lpstrDefExt,
             dialog.lpstrInitialDir,
             dialog.Flags,
             dialog.hwndOwner};
    // One recorder serves both dialogs and tells them apart by the save flag.
    return working + (save ? "/Data/Shaders/EMD/mine.mtl" : "/Data/Meshes/rock.emd");
  });
  char name[kFileDialogBufferSize] = "";
  char folder[kFileDialogBufferSize] = "";
  ASSERT_TRUE(ShowTitledOpenDialog(name, folder, "Select Model", "\\Data\\", "Vortane Model (*.emd)", "*.emd",
                                   ".emd", kOwner));
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(asked.title, "Select Model");
  EXPECT_EQ(asked.filters, (std::vector<std::string>{"Vortane Model (*.emd)", "*.emd"}));
  EXPECT_EQ(asked.owner, kOwner);
  EXPECT_EQ(asked.file, "*.emd");
  EXPECT_EQ(asked.extension, ".emd");
  EXPECT_EQ(asked.folder, working + "\\Data\\");
  EXPECT_EQ(asked.flags, OFN_FILEMUSTEXIST);
  EXPECT_STREQ(name, "rock.emd");
  // Opening splits the choice into a name and a relative folder, whereas the save dialog further
  // down gives the full path in one buffer.
  EXPECT_STREQ(folder, "Data/Meshes/");
  char path[kFileDialogBufferSize] = "";
  ASSERT_TRUE(ShowSaveFileDialog(path, "Save material to file", "\\Data\\Shaders\\EMD", "Material (*.mtl)",
                                 "*.mtl", ".mtl", kOwner));
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.title, "Save material to file");
  EXPECT_EQ(asked.filters, (std::vector<std::string>{"Material (*.mtl)", "*.mtl"}));
  EXPECT_EQ(asked.owner, kOwner);
  EXPECT_EQ(asked.file, "*.mtl");
  EXPECT_EQ(asked.folder, working + "\\Data\\Shaders\\EMD");
  // Saving asks before replacing a file and needs an existing folder; opening needs the file
  // itself to exist.
  EXPECT_EQ(asked.flags, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  EXPECT_EQ(std::string(path), working + "/Data/Shaders/EMD/mine.mtl");
  // From here on the dialog is cancelled, and path must keep the value from the successful save
  // above.
  SetFileDialogRecorder([](const OPENFILENAMEA&, bool) { return std::string(); });
  EXPECT_FALSE(
      ShowSaveFileDialog(path, "Save material to file", "", "Material (*.mtl)", "*.mtl", ".mtl", kOwner));
  EXPECT_EQ(std::string(path), working + "/Data/Shaders/EMD/mine.mtl") << "a cancel leaves the output";
}

TEST_F(FileDialogsTest, TheTextureChooserNamesItsFilterAndShowsEveryFile) {
  std::string working = WorkingFolder();
  std::vector<std::string> filters;
  HWND owner = nullptr;
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    EXPECT_FALSE(save);
    EXPECT_STREQ(dialog.lpstrTitle, "SelectTexture");
    // The starting folder is the working folder with the given text appended as it stands, so the
    // forward slashes are kept.
    EXPECT_EQ(std::string(dialog.lpstrInitialDir), working + "/Data/Textures/");
    filters = FilterTexts(dialog.lpstrFilter);
    owner = dialog.hwndOwner;
    return working + "/Data/Textures/Leaf.tga";
  });
  char name[kFileDialogBufferSize] = "";
  ASSERT_TRUE(ShowPictureDialog(name, "SelectTexture", "/Data/Textures/", kOwner));
  EXPECT_EQ(filters, (std::vector<std::string>{"Textures (*.*)", "*.*"}));
  EXPECT_EQ(owner, kOwner);
  // This dialog hands back the bare file name; the folder is not returned.
  EXPECT_STREQ(name, "Leaf.tga");
}

TEST_F(FileDialogsTest, SaveAddsTheDefaultExtension) {
  // An extension is added only if the chosen name has none. A leading "*." in the default is
  // dropped, so "*.xml" acts like "xml", while "*.*" names no real extension and adds nothing.
  struct Case {
    const char* chosen;
    const char* defaultExtension;
    const char* expected;
  } cases[] = {{"/w/scene", "xml", "/w/scene.xml"},
               {"/w/scene", "*.xml", "/w/scene.xml"},
               {"/w/scene.txt", "xml", "/w/scene.txt"},
               {"/w/scene", "*.*", "/w/scene"}};
  for (const Case& c : cases) {
    SetFileDialogRecorder([&](const OPENFILENAMEA&, bool save) {
      EXPECT_TRUE(save);
      return std::string(c.chosen);
    });
    char file[64] = "";
    char title[64] = "";
    // Zeroing the structure leaves the unused fields null; both buffers are given with their
    // sizes, which the paths here fit easily.
    OPENFILENAMEA dialog = {};
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = sizeof title;
    dialog.lpstrDefExt = c.defaultExtension;
    ASSERT_TRUE(GetSaveFileNameA(&dialog));
    EXPECT_STREQ(file, c.expected);
    // The title is the part after the last slash and includes the added extension.
    EXPECT_STREQ(title, strrchr(c.expected, '/') + 1);
  }
}

}  // namespace
