// Layout files: the three loaders over small files written here, read
// under a root skinned with the shipped skin on the offscreen device (so
// image paths load).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "engine/files/LogFile.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "tests/gui/GuiDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Chooses the root's loader and with it where the result lands: windows on the root itself, panels
// and collectors under the widget "parent".
enum class Loader { kWindows, kPanels, kCollectors };

// A widget and its subtree as "Type id "text"", "~" when hidden, children
// in braces; the scroll bars that lists and collectors embed are left out.
std::string Describe(BaseWidget* widget) {
  // Visibility is the widget's own flag, not its parent's: a visible static in a hidden panel gets
  // no "~".
  std::string line = std::string(widget->GetTypeName()) + " " + widget->GetId() + " \"" + widget->GetText() +
                     "\"" + (widget->IsVisible() ? "" : "~");
  std::string inner;
  for (BaseWidget* child : widget->children) {
    // An embedded scroll bar is recognised by carrying its owner's id, so a layout in these tests
    // must not give a child the id of its parent or it vanishes from the description.
    if (strcmp(child->GetId(), widget->GetId()) == 0) continue;
    inner += (inner.empty() ? "" : ", ") + Describe(child);
  }
  return inner.empty() ? line : line + " {" + inner + "}";
}

class LayoutFile : public test::GuiDevice {
 protected:
  void SetUp() override {
    // The device has to be up before the root loads the skin's pictures, and the log is opened
    // before Init so that the skin's messages go to this test's file.
    GuiDevice::SetUp();
    logPath = test::TempFolder() + "/log.txt";
    g_Log.Open(logPath.c_str());
    root.Init("Data/GUI/Skin.xml");
    root.AddWindow("parent", 0, 0, 600, 600);
    parent = root.FindWidget("parent");
  }
  void TearDown() override {
    g_Log.Close();
    // The widgets go while the device still exists. The listener is global and outlives the
    // fixture, so its target is cleared before the next test.
    root.DeleteAll();
    g_GuiListener.target = nullptr;
    GuiDevice::TearDown();
  }

  void Load(Loader loader, const std::string& text) {
    std::string path = test::TempFolder() + "/layout.txt";
    test::WriteFile(path, text);
    // The window loader takes no parent. None of the loaders' results are looked at here; tests
    // judge a load by Made and LogLines.
    if (loader == Loader::kWindows) root.LoadWindowFile(path.c_str());
    if (loader == Loader::kPanels) root.LoadPanelFile(path.c_str(), "parent");
    if (loader == Loader::kCollectors) root.LoadRolloutCollectorFile(path.c_str(), "parent");
  }

  // What the file made: the windows after the parent on the root, or the
  // parent's children.
  std::string Made(Loader loader) {
    std::string made;
    BaseWidget* under = loader == Loader::kWindows ? &root : parent;
    // The parent window is itself a child of the root, so for windows the listing starts just
    // behind it: with the parent at index 0, it starts at 1.
    int first = loader == Loader::kWindows ? root.IndexOfChild(parent) + 1 : 0;
    for (int i = first; i < under->GetChildCount(); ++i) {
      made += (made.empty() ? "" : ", ") + Describe(under->GetChild(i));
    }
    return made;
  }

  // The lines written to the log since the fixture opened it.
  int LogLines() {
    // The log is closed so that its lines are complete on disk before they are read.
    g_Log.Close();
    std::istringstream in(test::ReadFile(logPath));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line != "Log started" && line != "Log finished") ++count;
    }
    // Reopening starts the file over, so a call counts what was written since the previous call.
    // Calling it and dropping the result resets the count.
    g_Log.Open(logPath.c_str());
    return count;
  }

  GuiRoot root;
  // Owned by the root. DeleteAll leaves it dangling, so it must be looked up again after the
  // window is added anew.
  BaseWidget* parent = nullptr;
  std::string logPath;
};

// Longer than both limits tested with it, 127 characters for an id and 255 for a caption.
const std::string kLongWord(300, 'w');

// Each row is loaded under a new parent and compared as one description string. A section is a
// keyword, an id, four numbers for the place, a caption and a block of entries from begin to end;
// an entry's own options stand between its place and its caption. Top-level sections come out
// hidden, hence the "~" after them, while a panel nested in another is visible.
TEST_F(LayoutFile, FilesBecomeWidgets) {
  struct Case {
    const char* what;
    Loader loader;
    std::string file;
    std::string made;
    // A file that stops before its closing end logs one line. Unknown words, bad numbers and files
    // of another kind are passed over silently and expect 0.
    int logLines;
    // Left null where the description string already shows all that matters; otherwise it looks at
    // places, options and images, which the description omits.
    std::function<void(GuiRoot&)> check;
  };
  // Some rows depend on how many words are consumed. In the row whose block lacks begin, the word
  // Static is taken in its place, the next word is "a", which is not the Panel keyword, and so the
  // sections end there and panel q is not made.
  const Case cases[] = {
      {"a static justified over its image: align 2, frame 0, image 1 and a path", Loader::kPanels,
       "Panel p 0 0 100 100 \"P\" begin\n"
       "  Static s 1.5 -2.25 30 40 2 0 1 \"Data/GUI/Skin.png\" \"Over the image\"\n"
       "end\n",
       "Panel p \"P\"~ {Static s \"Over the image\"}", 0,
       [](GuiRoot& root) {
         EXPECT_TRUE(root.GetJustifyById("s"));
         EXPECT_FALSE(root.GetCenterTextById("s"));
         EXPECT_FALSE(root.GetFrameStyleById("s"));
         EXPECT_TRUE(root.GetShowImageById("s"));
         // The path from the file is kept whole in the name, with the folder left empty; an index
         // of 0 or more shows that the picture loaded.
         TextureHandle image = root.GetImageById("s");
         EXPECT_STREQ(image.name, "Data/GUI/Skin.png");
         EXPECT_STREQ(image.folder, "");
         EXPECT_GE(image.index, 0);
         EXPECT_EQ(root.GetXById("s"), 1.5f);
         EXPECT_EQ(root.GetYById("s"), -2.25f);
         EXPECT_EQ(root.GetWidthById("s"), 30.0f);
         EXPECT_EQ(root.GetHeightById("s"), 40.0f);
       }},
      {"a centred framed static without an image reads no path", Loader::kPanels,
       "Panel p 0 0 100 100 \"P\" begin Static s 0 0 1 1 1 1 0 \"Framed\" Static t 0 0 1 1 7 3 5 \"Left\" "
       "end",
       "Panel p \"P\"~ {Static s \"Framed\", Static t \"Left\"}", 0,
       [](GuiRoot& root) {
         // The options of s are 1 1 0: centred, framed, no image. Those of t are 7 3 5, and values
         // outside the known ones switch nothing on. In particular an image option of 5 is not 1,
         // so the quoted text after it is taken as the caption and not as a path.
         EXPECT_TRUE(root.GetCenterTextById("s"));
         EXPECT_FALSE(root.GetJustifyById("s"));
         EXPECT_TRUE(root.GetFrameStyleById("s"));
         EXPECT_FALSE(root.GetShowImageById("s"));
         EXPECT_FALSE(root.GetCenterTextById("t"));
         EXPECT_FALSE(root.GetJustifyById("t"));
         EXPECT_FALSE(root.GetFrameStyleById("t"));
         EXPECT_FALSE(root.GetShowImageById("t"));
       }},
      {"a button of style 3 reads an image path before its caption, style 0 none", Loader::kPanels,
       "Panel p 0 0 100 100 \"P\" begin\n"
       "  Button b3 0 0 10 10 1 3 \"Data/GUI/Skin.png\" \"Three\"\n"
       "  Button b0 0 0 10 10 0 0 \"Zero\"\n"
       "  ScrollBar v 0 0 10 10 1 \"\"\n"
       "end",
       "Panel p \"P\"~ {Button b3 \"Three\", Button b0 \"Zero\", ScrollBar v \"\"}", 0,
       [](GuiRoot& root) {
         // A button's two options are centring and then style. Only b3 has a path to read; if b0
         // read one as well, its caption "Zero" would be lost to it.
         EXPECT_EQ(root.GetStyleById("b3"), 3);
         EXPECT_TRUE(root.GetCenterTextById("b3"));
         EXPECT_STREQ(root.GetImageById("b3").name, "Data/GUI/Skin.png");
         EXPECT_GE(root.GetImageById("b3").index, 0);
         EXPECT_EQ(root.GetStyleById("b0"), 0);
         EXPECT_FALSE(root.GetCenterTextById("b0"));
         // An index of -1 means no image was loaded.
         EXPECT_EQ(root.GetImageById("b0").index, -1);
         // A scroll bar's single option is its style.
         EXPECT_EQ(root.GetStyleById("v"), 1);
       }},
      {"a caption over three tokens with extra spaces and line breaks arrives with single spaces",
       Loader::kPanels, "Panel p 0 0 1 1 \"A  wide\r\n\t caption\" begin end", "Panel p \"A wide caption\"~",
       0, nullptr},
      {"a caption that is a keyword: the next entry is read from the tokens after it", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin Static s 0 0 1 1 0 0 0 \"Button\" Button b 0 0 1 1 0 0 \"end\" end",
       "Panel p \"\"~ {Static s \"Button\", Button b \"end\"}", 0, nullptr},
      {"a tab control with two sheets shows the first and hides the second", Loader::kPanels,
       "Panel p 0 0 300 300 \"\" begin TabControl tabs 0 0 250 200 \"\" begin\n"
       "  TabSheet one \"One\" begin Static s 0 0 1 1 0 0 0 \"On one\" end\n"
       "  TabSheet two \"Two\" begin end\n"
       "end end",
       "Panel p \"\"~ {TabSheetCntrl tabs \"\" {TabSheet one \"One\" {Static s \"On one\"}, TabSheet two "
       "\"Two\"~}}",
       0, nullptr},
      {"two collector sections make two hidden collectors under the parent", Loader::kCollectors,
       "RolloutCollector c1 0 0 200 300 \"First\" begin\n"
       "  Rollout r 0 0 180 100 \"Roll\" begin EditBox e 5 5 50 20 \"\" end\n"
       "end\n"
       "RolloutCollector c2 0 0 200 300 \"Second\" begin end\n",
       "RollOutCl c1 \"First\"~ {RollOut r \"Roll\" {EditBox e \"\"}}, RollOutCl c2 \"Second\"~", 0, nullptr},
      {"window sections go on the root, hidden", Loader::kWindows,
       "Window w1 10 20 300 200 \"Title\" begin Button ok 0 0 70 26 1 0 \"Ok\" end\n"
       "Window w2 0 0 10 10 \"Other\" begin end",
       "Window w1 \"Title\"~ {Button ok \"Ok\"}, Window w2 \"Other\"~", 0,
       [](GuiRoot& root) {
         // The first two numbers are the position and the last two the size, so 10 20 300 200
         // gives x 10 and height 200.
         EXPECT_EQ(root.GetXById("w1"), 10.0f);
         EXPECT_EQ(root.GetHeightById("w1"), 200.0f);
       }},
      {"a missing end stops at the end of the file with everything before it made", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin Static a 0 0 1 1 0 0 0 \"A\" Panel q 0 0 1 1 \"\" begin Static b 0 0 1 1 "
       "0 0 0 \"B\"",
       "Panel p \"\"~ {Static a \"A\", Panel q \"\" {Static b \"B\"}}", 1, nullptr},
      {"the end of the file inside a caption ends it with what was read", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin Static a 0 0 1 1 0 0 0 \"never  closed\n",
       "Panel p \"\"~ {Static a \"never closed\"}", 1, nullptr},
      {"the end of the file inside an entry's numbers", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin Static a 0 0", "Panel p \"\"~ {Static a \"\"}", 1, nullptr},
      {"a lone quote is the empty text", Loader::kPanels,
       "Panel p 0 0 1 1 \" begin Static a 0 0 1 1 0 0 0 \" Static b 0 0 1 1 0 0 0 \"\" end",
       "Panel p \"\"~ {Static a \"\", Static b \"\"}", 0, nullptr},
      {"overlong tokens are cut and read whole: an id at 127, a caption at 255, an unknown word skipped",
       Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin " + kLongWord + " Static " + kLongWord + " 0 0 1 1 0 0 0 \"" + kLongWord +
           "\" Static after 0 0 1 1 0 0 0 \"x\" end",
       "Panel p \"\"~ {Static " + kLongWord.substr(0, 127) + " \"" + kLongWord.substr(0, 255) +
           "\", Static after \"x\"}",
       0, nullptr},
      {"options read as C integers: 0x is hexadecimal, a leading 0 octal", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin\n"
       "  Static hex 0 0 1 1 0x2 0 0 \"\" Static oct 0 0 1 1 01 0X1 0 \"\" Static eight 0 0 1 1 010 0 0 "
       "\"\"\n"
       "  Button nine 0 0 1 1 0 011 \"Nine\" Button three 0 0 1 1 0 0x3 \"Data/GUI/Skin.png\" \"Three\"\n"
       "end",
       "Panel p \"\"~ {Static hex \"\", Static oct \"\", Static eight \"\", Button nine \"Nine\", Button "
       "three "
       "\"Three\"}",
       0,
       [](GuiRoot& root) {
         // The base decides the outcome. Octal 010 is 8, which is neither 1 nor 2, so "eight" is
         // not centred or justified. Octal 011 is style 9, which takes no image path, while 0x3 is
         // style 3 and does.
         EXPECT_TRUE(root.GetJustifyById("hex"));
         EXPECT_TRUE(root.GetCenterTextById("oct"));
         EXPECT_TRUE(root.GetFrameStyleById("oct"));
         EXPECT_FALSE(root.GetJustifyById("eight"));
         EXPECT_FALSE(root.GetCenterTextById("eight"));
         EXPECT_EQ(root.GetStyleById("nine"), 9);
         EXPECT_EQ(root.GetStyleById("three"), 3);
       }},
      {"numbers that do not parse, or do not fit a float, read as 0; beyond any screen they are bounded",
       Loader::kPanels, "Panel p 0 0 1 1 \"\" begin Static a x 1e99 3e9 -1e30 zero 0 0 \"A\" end",
       "Panel p \"\"~ {Static a \"A\"}", 0,
       [](GuiRoot& root) {
         // The word x is no number and 1e99 is too big for a float, so both become 0. The values
         // 3e9 and -1e30 do fit a float and are bounded to 100000 and -100000 instead.
         EXPECT_EQ(root.GetXById("a"), 0.0f);
         EXPECT_EQ(root.GetYById("a"), 0.0f);
         EXPECT_EQ(root.GetWidthById("a"), 100000.0f);
         EXPECT_EQ(root.GetHeightById("a"), -100000.0f);
         // The align option is the word zero, which does not parse and so reads as 0.
         EXPECT_FALSE(root.GetJustifyById("a"));
       }},
      {"unknown words are skipped one at a time, so a misspelt entry's fields are too", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin Bogus 1 2 Statik s 0 0 1 1 0 0 0 \"S\" CheckBox c 0 0 1 1 \"C\" end",
       "Panel p \"\"~ {CheckBox c \"C\"}", 0, nullptr},
      {"a block that does not begin with begin takes one word and reads nothing", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" Static a 0 0 1 1 0 0 0 \"A\" end Panel q 0 0 1 1 \"\" begin end",
       "Panel p \"\"~", 0, nullptr},
      {"a file of another kind makes nothing", Loader::kCollectors, "Panel p 0 0 1 1 \"\" begin end", "", 0,
       nullptr},
      {"sections end at the first word that is not the keyword", Loader::kPanels,
       "Panel p 0 0 1 1 \"\" begin end Window w 0 0 1 1 \"\" begin end Panel q 0 0 1 1 \"\" begin end",
       "Panel p \"\"~", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the lines left by the skin or by the previous row, so the count below belongs to this
    // row alone.
    LogLines();
    // Clears what the previous row made, as several rows reuse ids such as p and s and the checks
    // look widgets up by id. The parent goes too and has to be rebuilt and found again.
    root.DeleteAll();
    root.AddWindow("parent", 0, 0, 600, 600);
    parent = root.FindWidget("parent");
    Load(c.loader, c.file);
    EXPECT_EQ(Made(c.loader), c.made);
    EXPECT_EQ(LogLines(), c.logLines);
    if (c.check) c.check(root);
  }
}

TEST_F(LayoutFile, EntriesUnderAMissingParentMakeNothing) {
  std::string path = test::TempFolder() + "/layout.txt";
  // The static names an image, so its longer form is read with no widget to receive it, and a
  // second collector follows to show that later sections are not made either.
  test::WriteFile(path,
                  "RolloutCollector c 0 0 1 1 \"C\" begin Static s 0 0 1 1 0 0 1 \"Data/GUI/Skin.png\" \"S\" "
                  "end RolloutCollector d 0 0 1 1 \"D\" begin end");
  // Taken so the test can tell that the collectors did not land on the root for want of their
  // parent.
  int before = root.GetChildCount();
  LogLines();
  root.LoadRolloutCollectorFile(path.c_str(), "nobody");
  EXPECT_EQ(root.GetChildCount(), before);
  EXPECT_EQ(root.FindWidget("c"), nullptr);
  EXPECT_EQ(root.FindWidget("s"), nullptr);
  EXPECT_EQ(root.FindWidget("d"), nullptr);
  // A missing parent is not logged, unlike the missing file below. This call also resets the count
  // for that second check.
  EXPECT_EQ(LogLines(), 0);
  root.LoadPanelFile((test::TempFolder() + "/no such file.txt").c_str(), "parent");
  EXPECT_EQ(parent->GetChildCount(), 0);
  EXPECT_EQ(LogLines(), 1);
}

// A layout file's names are found without regard to letter case and with
// back slashes, as the type descriptors write them.
TEST_F(LayoutFile, FileNamesAreFoundAsTheSystemWritesThem) {
  test::WriteFile(test::TempFolder() + "/Node_GUI.txt", "RolloutCollector c 0 0 1 1 \"C\" begin end");
  // Both differences are in the last part of the path: the file is written as Node_GUI.txt and
  // asked for behind a back slash as NODE_gui.TXT.
  std::string name = test::TempFolder() + "\\NODE_gui.TXT";
  root.LoadRolloutCollectorFile(name.c_str(), "parent");
  EXPECT_NE(root.FindWidget("c"), nullptr);
}

// Each keyword makes what its creating operation makes: the class, the
// listener (panels, tab controls and sheets report nothing) and the place.
TEST_F(LayoutFile, EveryKeywordMakesTheWidgetOfItsCreatingOperation) {
  struct Case {
    // The entry uses the same id and, where it has a place, the same numbers as the creating call
    // beside it, so that any difference comes from the loader.
    const char* entry;
    std::function<void(GuiRoot&)> create;
  };
  const Case cases[] = {
      {"Static made 1 2 30 40 0 0 0 \"\"", [](GuiRoot& r) { r.AddStatic("named", "made", 1, 2, 30, 40); }},
      {"Button made 1 2 30 40 0 0 \"\"", [](GuiRoot& r) { r.AddButton("named", "made", 1, 2, 30, 40); }},
      {"CheckBox made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddCheckBox("named", "made", 1, 2, 30, 40); }},
      {"Slider made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddSlider("named", "made", 1, 2, 30, 40); }},
      {"ScrollBar made 1 2 30 40 0 \"\"", [](GuiRoot& r) { r.AddScrollBar("named", "made", 1, 2, 30, 40); }},
      {"ListBox made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddListBox("named", "made", 1, 2, 30, 40); }},
      {"TreeList made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddTreeList("named", "made", 1, 2, 30, 40); }},
      {"ComboBox made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddComboBox("named", "made", 1, 2, 30, 40); }},
      {"EditBox made 1 2 30 40 \"\"", [](GuiRoot& r) { r.AddEditBox("named", "made", 1, 2, 30, 40); }},
      {"TabControl made 1 2 30 40 \"\" begin end",
       [](GuiRoot& r) { r.AddTabControl("named", "made", 1, 2, 30, 40); }},
      {"TabSheet made \"\" begin end", [](GuiRoot& r) { r.AddTabSheet("named", "made"); }},
      {"Panel made 1 2 30 40 \"\" begin end", [](GuiRoot& r) { r.AddPanel("named", "made", 1, 2, 30, 40); }},
      {"Rollout made 1 2 30 40 \"\" begin end",
       [](GuiRoot& r) { r.AddRollout("named", "made", 1, 2, 30, 40); }},
      {"RolloutCollector made 1 2 30 40 \"\" begin end",
       [](GuiRoot& r) { r.AddRolloutCollector("named", "made", 1, 2, 30, 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    root.DeleteAll();
    root.AddWindow("parent", 0, 0, 600, 600);
    // This panel has the same place and size as the panel p in the file, so a widget whose size
    // depends on its parent, as a tab sheet given no numbers may, can be compared fairly.
    root.AddPanel("parent", "named", 0, 0, 500, 500);
    c.create(root);
    Load(Loader::kPanels, std::string("Panel p 0 0 500 500 \"\" begin ") + c.entry + " end");
    // Both widgets are called "made", so a search by id could not tell them apart; each is taken
    // as the first child of its own panel.
    BaseWidget* named = root.FindWidget("named")->GetChild(0);
    BaseWidget* read = root.FindWidget("p")->GetChild(0);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeName(), named->GetTypeName());
    // Compares the listener pointers themselves, so a widget that reports nothing must match one
    // that also reports nothing.
    EXPECT_EQ(read->listener, named->listener);
    EXPECT_EQ(read->IsVisible(), named->IsVisible());
    EXPECT_EQ(read->GetX(), named->GetX());
    EXPECT_EQ(read->GetWidth(), named->GetWidth());
    EXPECT_EQ(read->GetHeight(), named->GetHeight());
  }
}

}  // namespace
