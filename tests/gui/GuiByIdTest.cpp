/*
 * Checks GuiRoot's calls that take a widget id by running each table row against an id that no
 * widget has, a plain BaseWidget and a RecordingWidget. The recording setters append to a global
 * log and the recording getters return fixed answers, so the answer followed by the log shows both
 * what came back and which override ran with which arguments. Str and Entry turn the answers into
 * text that can be compared with the table. The log is shared by all runs and has to be cleared
 * before each one. Two smaller tests cover the answers for an unknown id and the choice between
 * widgets with the same id.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "gui/GuiRoot.h"

namespace {

// Holds the noted calls in the order they were made, each closed by a semicolon, so a missing,
// extra or reordered call changes the string.
std::string g_Calls;

void Note(const std::string& call) { g_Calls += call + ";"; }

// A class with every operation that the base leaves to the classes: its
// setters note their arguments, its getters answer values the base never does.
class RecordingWidget : public BaseWidget {
 public:
  // A bool is promoted to int by std::to_string, so true is noted as 1 and not as a word.
  void SetFrameStyle(bool flag) override { Note("SetFrameStyle(" + std::to_string(flag) + ")"); }
  bool GetFrameStyle() override { return true; }
  void SetAuxFlag(bool flag) override { Note("SetAuxFlag(" + std::to_string(flag) + ")"); }
  bool GetAuxFlag() override { return true; }
  void SetShowImage(bool flag) override { Note("SetShowImage(" + std::to_string(flag) + ")"); }
  void SetImage(TextureHandle image) override {
    // The folder is not noted. The table row sets only the index to 7, so the noted name "none" is
    // the one a new TextureHandle starts with.
    Note(std::string("SetImage(") + image.name + "," + std::to_string(image.index) + ")");
  }
  bool GetShowImage() override { return true; }
  TextureHandle GetImage() override {
    TextureHandle handle;
    // All three fields are given values unlike the defaults, so the row can tell this answer,
    // "pic/dir/3", from the "none//-1" of a new handle.
    snprintf(handle.name, sizeof handle.name, "pic");
    snprintf(handle.folder, sizeof handle.folder, "dir");
    handle.index = 3;
    return handle;
  }
  void SetCenterText(bool flag) override { Note("SetCenterText(" + std::to_string(flag) + ")"); }
  bool GetCenterText() override { return true; }
  void SetJustify(bool flag) override { Note("SetJustify(" + std::to_string(flag) + ")"); }
  bool GetJustify() override { return true; }
  void SetRange(int range) override { Note("SetRange(" + std::to_string(range) + ")"); }
  int GetRange() override { return 9; }
  void SetValue(int value) override { Note("SetValue(" + std::to_string(value) + ")"); }
  int GetValue() override { return 5; }
  void AddMark(int value) override { Note("AddMark(" + std::to_string(value) + ")"); }
  // The answer depends on the index, so a wrong index would show: asking for mark 2 must give 12.
  int GetMark(int index) override { return 10 + index; }
  void RemoveMark(int value) override { Note("RemoveMark(" + std::to_string(value) + ")"); }
  void ClearMarks() override { Note("ClearMarks()"); }
  void AddItem(const char* item) override { Note(std::string("AddItem(") + item + ")"); }
  // Index 1 alone gives "item 1", so the table row also proves that the index arrives unchanged.
  const char* GetItem(int index) override { return index == 1 ? "item 1" : "other"; }
  void RemoveItem(int index) override { Note("RemoveItem(" + std::to_string(index) + ")"); }
  // Count and selection differ on purpose of the check: printed side by side they read "42", and
  // swapping the two calls would read "24".
  int GetItemCount() override { return 4; }
  int GetSelection() override { return 2; }
  void SetSelection(int index) override { Note("SetSelection(" + std::to_string(index) + ")"); }
  void ClearItems() override { Note("ClearItems()"); }
  void AddFolder(const char* path) override { Note(std::string("AddFolder(") + path + ")"); }
  void RenameFolder(const char* path, const char* name) override {
    Note(std::string("RenameFolder(") + path + "," + name + ")");
  }
  // The answer depends on the path, which lets the row ask for "open" and "shut" and expect "10".
  bool IsFolderExpanded(const char* path) override { return std::string(path) == "open"; }
  void SetFolderExpanded(const char* path, int state) override {
    Note(std::string("SetFolderExpanded(") + path + "," + std::to_string(state) + ")");
  }
  void AddEntry(const char* folderPath, const char* name, intptr_t value) override {
    Note(std::string("AddEntry(") + folderPath + "," + name + "," + std::to_string(value) + ")");
  }
  void RemoveFolder(const char* path) override { Note(std::string("RemoveFolder(") + path + ")"); }
  // Writes all three outputs, with values different from those of NextEntry, so a call that lands
  // on the wrong one of the two is seen.
  void GetSelectedEntry(std::string& name, std::string& path, intptr_t& value) override {
    name = "node";
    path = "A/B";
    value = 42;
  }
  void SelectEntry(const char* name, const char* folderPath) override {
    Note(std::string("SelectEntry(") + name + "," + folderPath + ")");
  }
  void RemoveEntry(const char* name, const char* folderPath) override {
    Note(std::string("RemoveEntry(") + name + "," + folderPath + ")");
  }
  void BeginEntryEnum(const char* path) override { Note(std::string("BeginEntryEnum(") + path + ")"); }
  // Reports another entry on every call, so a loop that runs until it returns false would not end.
  // The table row calls it once.
  bool NextEntry(std::string& name, std::string& path, intptr_t& value) override {
    name = "next";
    path = "C";
    value = 43;
    return true;
  }
};

std::string Str(bool value) { return value ? "1" : "0"; }
std::string Str(int value) { return std::to_string(value); }
// With %g a whole number prints without decimals, so a width of 9 reads "9", where std::to_string
// would give "9.000000".
std::string Str(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
// Without this overload a C string would convert to bool and print as "1". Null gets its own text,
// since building a std::string from a null pointer is undefined.
std::string Str(const char* value) { return value ? value : "(null)"; }
std::string Str(const TextureHandle& handle) {
  // An empty folder leaves two slashes together, which is why a default handle reads "none//-1".
  return std::string(handle.name) + "/" + handle.folder + "/" + std::to_string(handle.index);
}
std::string Str(const Color4& c) { return Str(c.r) + "," + Str(c.g) + "," + Str(c.b) + "," + Str(c.a); }
std::string Entry(const std::string& name, const std::string& path, intptr_t value) {
  return name + "/" + path + "/" + std::to_string(value);
}

// A pointer-sized value: the editor keeps nodes in tree entries.
const intptr_t kNodeValue = static_cast<intptr_t>(0x123456789ABCll);

TEST(GuiById, EveryForwarderReachesItsOperationOrAnswersTheUnknownValue) {
  using Run = std::function<std::string(GuiRoot&, const char*)>;
  // One row of the table: the operations it covers, the steps to run, and the full text expected
  // for the unknown id, the plain widget and the recording widget. The steps return only the
  // answer; the loop below adds the log behind it.
  struct Case {
    const char* operations;
    Run run;
    const char* unknown;
    const char* base;
    const char* supporting;
  };
  const Case cases[] = {
      {"SetText GetText",
       [](GuiRoot& r, const char* id) {
         // Each set-and-get row writes first and reads back after. For the unknown id the write
         // has nothing to change, so the read gives the default answer.
         r.SetTextById(id, "abc");
         return Str(r.GetTextById(id));
       },
       "", "abc", "abc"},
      {"SetX GetX",
       [](GuiRoot& r, const char* id) {
         r.SetXById(id, 7);
         return Str(r.GetXById(id));
       },
       "0", "7", "7"},
      {"SetY GetY",
       [](GuiRoot& r, const char* id) {
         r.SetYById(id, 8);
         return Str(r.GetYById(id));
       },
       "0", "8", "8"},
      {"SetWidth GetWidth",
       [](GuiRoot& r, const char* id) {
         r.SetWidthById(id, 9);
         return Str(r.GetWidthById(id));
       },
       "0", "9", "9"},
      {"SetHeight GetHeight",
       [](GuiRoot& r, const char* id) {
         r.SetHeightById(id, 6);
         return Str(r.GetHeightById(id));
       },
       "0", "6", "6"},
      {"SetFrameStyle GetFrameStyle",
       [](GuiRoot& r, const char* id) {
         // The plain widget still answers 0 after being set to true. The recording widget answers
         // its fixed 1, and the log proves that the setter was reached as well.
         r.SetFrameStyleById(id, true);
         return Str(r.GetFrameStyleById(id));
       },
       "0", "0", "1SetFrameStyle(1);"},
      {"SetAuxFlag GetAuxFlag",
       [](GuiRoot& r, const char* id) {
         r.SetAuxFlagById(id, true);
         return Str(r.GetAuxFlagById(id));
       },
       "0", "0", "1SetAuxFlag(1);"},
      {"SetImage GetImage",
       [](GuiRoot& r, const char* id) {
         TextureHandle image;
         // Only the index is changed, which is enough to see in the log that the handle passed in
         // is the one that arrives.
         image.index = 7;
         r.SetImageById(id, image);
         return Str(r.GetImageById(id));
       },
       "none//-1", "none//-1", "pic/dir/3SetImage(none,7);"},
      {"SetShowImage GetShowImage",
       [](GuiRoot& r, const char* id) {
         r.SetShowImageById(id, true);
         return Str(r.GetShowImageById(id));
       },
       "0", "0", "1SetShowImage(1);"},
      {"SetActive IsActive",
       [](GuiRoot& r, const char* id) {
         r.SetActiveById(id, true);
         return Str(r.IsActiveById(id));
       },
       "0", "1", "1"},
      {"SetEnabled IsEnabled",
       [](GuiRoot& r, const char* id) {
         // Switches off, reads, switches on and reads again, so both directions are checked: "01"
         // for a real widget, "00" when no widget has the id.
         r.SetEnabledById(id, false);
         std::string off = Str(r.IsEnabledById(id));
         r.SetEnabledById(id, true);
         return off + Str(r.IsEnabledById(id));
       },
       "00", "01", "01"},
      {"SetVisible IsVisible",
       [](GuiRoot& r, const char* id) {
         r.SetVisibleById(id, true);
         std::string on = Str(r.IsVisibleById(id));
         // The second reading has to follow the hiding call. With a single reading, a setter that
         // ignored its argument could pass.
         r.SetVisibleById(id, false);
         return on + Str(r.IsVisibleById(id));
       },
       "00", "10", "10"},
      {"SetStyle GetStyle",
       [](GuiRoot& r, const char* id) {
         r.SetStyleById(id, 4);
         return Str(r.GetStyleById(id));
       },
       "0", "4", "4"},
      {"SetChecked GetChecked",
       [](GuiRoot& r, const char* id) {
         // Uses 2 and not 1, so a checked state narrowed to true or false on the way would come
         // back as 1 and fail.
         r.SetCheckedById(id, 2);
         return Str(r.GetCheckedById(id));
       },
       "0", "2", "2"},
      {"FitToParent",
       [](GuiRoot& r, const char* id) {
         r.FitToParentById(id, false);
         // The width serves as the visible effect of the fit: 3200 for a widget added directly to
         // the root, 0 for the unknown id.
         return Str(r.GetWidthById(id));
       },
       "0", "3200", "3200"},
      {"SetCenterText GetCenterText",
       [](GuiRoot& r, const char* id) {
         r.SetCenterTextById(id, true);
         return Str(r.GetCenterTextById(id));
       },
       "0", "0", "1SetCenterText(1);"},
      {"SetJustify GetJustify",
       [](GuiRoot& r, const char* id) {
         r.SetJustifyById(id, true);
         return Str(r.GetJustifyById(id));
       },
       "0", "0", "1SetJustify(1);"},
      {"SetRange GetRange",
       [](GuiRoot& r, const char* id) {
         r.SetRangeById(id, 3);
         return Str(r.GetRangeById(id));
       },
       "0", "0", "9SetRange(3);"},
      {"SetValue GetValue",
       [](GuiRoot& r, const char* id) {
         r.SetValueById(id, 1);
         return Str(r.GetValueById(id));
       },
       "0", "0", "5SetValue(1);"},
      {"AddMark GetMark RemoveMark ClearMarks",
       [](GuiRoot& r, const char* id) {
         // Add, remove and clear carry different arguments and are noted in this order. The mark
         // read at the end is a fixed answer, so clearing first does not affect it.
         r.AddMarkById(id, 6);
         r.RemoveMarkById(id, 8);
         r.ClearMarksById(id);
         return Str(r.GetMarkById(id, 2));
       },
       "-1", "-1", "12AddMark(6);RemoveMark(8);ClearMarks();"},
      {"AddItem GetItem RemoveItem",
       [](GuiRoot& r, const char* id) {
         r.AddItemById(id, "row");
         r.RemoveItemById(id, 3);
         return Str(r.GetItemById(id, 1));
       },
       "", "", "item 1AddItem(row);RemoveItem(3);"},
      {"GetItemCount GetSelection",
       [](GuiRoot& r, const char* id) { return Str(r.GetItemCountById(id)) + Str(r.GetSelectionById(id)); },
       "-1-1", "-1-1", "42"},
      {"SetSelection ClearItems",
       [](GuiRoot& r, const char* id) {
         r.SetSelectionById(id, 5);
         r.ClearItemsById(id);
         // These calls return nothing to print, so the log alone carries the result. The other two
         // ids must leave it empty.
         return std::string();
       },
       "", "", "SetSelection(5);ClearItems();"},
      {"AddFolder RenameFolder RemoveFolder",
       [](GuiRoot& r, const char* id) {
         r.AddFolderById(id, "A/B");
         r.RenameFolderById(id, "A/B", "C");
         r.RemoveFolderById(id, "A");
         return std::string();
       },
       "", "", "AddFolder(A/B);RenameFolder(A/B,C);RemoveFolder(A);"},
      {"IsFolderExpanded SetFolderExpanded",
       [](GuiRoot& r, const char* id) {
         r.SetFolderExpandedById(id, "open", 1);
         return Str(r.IsFolderExpandedById(id, "open")) + Str(r.IsFolderExpandedById(id, "shut"));
       },
       "00", "00", "10SetFolderExpanded(open,1);"},
      {"AddEntry SelectEntry RemoveEntry BeginEntryEnum",
       [](GuiRoot& r, const char* id) {
         // The value needs more than 32 bits. It must be logged whole as 20015998343868, so
         // passing it through a 32-bit int anywhere on the way would fail the row.
         r.AddEntryById(id, "F", "n", kNodeValue);
         r.SelectEntryById(id, "n", "F");
         r.RemoveEntryById(id, "n", "F");
         r.BeginEntryEnumById(id, "F");
         return std::string();
       },
       "", "", "AddEntry(F,n,20015998343868);SelectEntry(n,F);RemoveEntry(n,F);BeginEntryEnum(F);"},
      {"GetSelectedEntry NextEntry",
       [](GuiRoot& r, const char* id) {
         // The outputs start with marker values, so the expected "kept/kept/1" shows that an
         // unknown id or a plain widget leaves the caller's variables alone.
         std::string name = "kept", path = "kept";
         intptr_t value = 1;
         r.GetSelectedEntryById(id, name, path, value);
         std::string selected = Entry(name, path, value);
         // The markers are set again because the first call may have overwritten them. Otherwise
         // old results could pass for something NextEntry wrote.
         name = path = "kept";
         value = 1;
         bool more = r.NextEntryById(id, name, path, value);
         return selected + " " + Str(more) + Entry(name, path, value);
       },
       "kept/kept/1 0kept/kept/1", "kept/kept/1 0kept/kept/1", "node/A/B/42 1next/C/43"},
      {"SetColor GetColor",
       [](GuiRoot& r, const char* id) {
         // The fractions 0.5 and 0.25 are exact in a float, so the printed text matches without
         // rounding. An unknown id answers white, all four components 1.
         r.SetColorById(id, 0.5f, 0.25f, 0, 1);
         return Str(r.GetColorById(id));
       },
       "1,1,1,1", "0.5,0.25,0,1", "0.5,0.25,0,1"},
      {"SetFocused IsFocused",
       [](GuiRoot& r, const char* id) {
         r.SetFocusedById(id, true);
         // Checks the answer by id and the global focus pointer together, so the two cannot
         // disagree unnoticed.
         std::string focused = Str(r.IsFocusedById(id)) + Str(FocusedWidget != nullptr);
         // The pointer is global and would otherwise still name a widget of this root when the
         // next run starts with a new one.
         FocusedWidget = nullptr;
         return focused;
       },
       "00", "11", "11"},
      {"GetChildCount FocusFirst",
       [](GuiRoot& r, const char* id) {
         // The widgets here have no children, so this checks that the call copes with nothing to
         // focus, and the count stays 0.
         r.FocusFirstById(id);
         return Str(r.GetChildCountById(id));
       },
       "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operations);
    const char* ids[] = {"nobody", "base", "supporting"};
    const char* expected[] = {c.unknown, c.base, c.supporting};
    for (int i = 0; i < 3; ++i) {
      // A new root for every id keeps the changes of one run, such as a position or a colour, out
      // of the next.
      GuiRoot root;
      root.ApplySkin(nullptr);
      BaseWidget* base = new BaseWidget();
      root.AddChild(base);
      base->SetId("base");
      RecordingWidget* supporting = new RecordingWidget();
      root.AddChild(supporting);
      supporting->SetId("supporting");
      // Cleared after the widgets are set up, so only calls made by the row itself are compared.
      g_Calls.clear();
      // The log is passed to operator+ by reference and read inside it, after the row has run, so
      // it holds the calls that the row has just made.
      EXPECT_EQ(c.run(root, ids[i]) + g_Calls, expected[i]) << ids[i];
    }
  }
}

TEST(GuiById, TheUnknownIdAnswersAreNotNull) {
  GuiRoot root;
  // The null checks are fatal and come first: callers may treat the text as a C string, so an
  // unknown id has to give an empty string and not a null pointer.
  ASSERT_NE(root.GetTextById("nobody"), nullptr);
  ASSERT_NE(root.GetItemById("nobody", 0), nullptr);
  EXPECT_STREQ(root.GetTextById("nobody"), "");
  EXPECT_EQ(root.FindWidget("nobody"), nullptr);
}

TEST(GuiById, TwoWidgetsSharingAnIdReachTheFirstDepthFirst) {
  GuiRoot root;
  // The first twin lies one level down inside the first child, and the second is a direct child of
  // the root. A search level by level would find the second one, so the test fixes the order as
  // depth first.
  BaseWidget* outer = new BaseWidget();
  root.AddChild(outer);
  BaseWidget* inner = new BaseWidget();
  outer->AddChild(inner);
  inner->SetId("twin");
  BaseWidget* later = new BaseWidget();
  root.AddChild(later);
  later->SetId("twin");
  root.SetXById("twin", 5);
  root.SetVisibleById("twin", true);
  EXPECT_EQ(inner->x, 5.0f);
  EXPECT_TRUE(inner->visible);
  // The second twin keeps its starting position and stays hidden, which shows that a call by id
  // stops at the first match and does not reach every widget with that id.
  EXPECT_EQ(later->x, 0.0f);
  EXPECT_FALSE(later->visible);
  EXPECT_EQ(root.FindWidget("twin"), inner);
}

}  // namespace
