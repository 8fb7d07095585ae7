// The Messages panel: entries added, placed and deleted, and each one's
// picture chosen through the file dialog (cut to its fields).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/logic/Messages.h"
#include "scene/NodeTypeDesc.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// Event codes for Report. The steps report IDMSG_Add once with kClick and once with kEnter, and
// both must add an entry.
const int kClick = 2, kEnter = 5, kSelect = 10;

struct Typed {
  const char* widget;
  const char* text;
};

// One input step and the entries afterwards as "x,y,w,h,folder name".
struct Step {
  const char* what;
  // Texts put into the fields before the event is reported. Only the last field of a step needs to
  // report, as when kEnter on IDMSG_Hgt takes over all four values.
  std::vector<Typed> typed;
  std::string answer;
  const char* widget;
  int code;
  // Used only when the code is kSelect.
  int row;
  std::vector<std::string> entries;
  // Index of the selected entry afterwards, or -1 for none.
  int selected;
};

// %g drops trailing zeros, so 200 gives "200" and 20.5 gives "20.5". An entry without a picture
// ends at the last comma.
std::string Described(const MessageEntry& e) {
  char place[128];
  snprintf(place, sizeof place, "%g,%g,%g,%g,", e.x, e.y, e.w, e.h);
  return place + std::string(e.picture.folder) + e.picture.fileName;
}

class MessagesPanel : public test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // The same order as for any panel here: node, layout, then OpenPanel, so that the ids it asks
    // for have their widgets.
    messages = static_cast<Messages*>(Messages::Descriptor()->Create());
    LoadLayout(Messages::Descriptor());
    messages->OpenPanel(1);
  }
  void TearDown() override {
    DestroyNode(messages);
    PanelFixture::TearDown();
  }
  Messages* messages = nullptr;
};

TEST_F(MessagesPanel, EntriesArePlacedAndGivenPictures) {
  // The folder is 5 + 300 + 1 = 306 characters long; the entry keeps the first 255, which are
  // "Data/" and 250 of the d's. The closing slash is lost, so the expected text runs straight on
  // into "Far.png".
  const std::string deep = "Data/" + std::string(300, 'd') + "/";
  const std::string cutFolder = deep.substr(0, 255);
  // Each step starts from the entries the one before left. "tall" is not a number and gives a
  // height of 0. A new entry starts at 200,200 with a size of 100 by 100 and becomes the selected
  // one.
  const Step steps[] = {
      {"add", {}, "", "IDMSG_Add", kClick, 0, {"200,200,100,100,"}, 0},
      {"place it",
       {{"IDMSG_X", "10"}, {"IDMSG_Y", "20.5"}, {"IDMSG_Wdth", "300"}, {"IDMSG_Hgt", "tall"}},
       "",
       "IDMSG_Hgt",
       kEnter,
       0,
       {"10,20.5,300,0,"},
       0},
      {"a picture",
       {},
       "Data/Textures/Hello.png",
       "IDMSG_Tx",
       kClick,
       0,
       {"10,20.5,300,0,Data/Textures/Hello.png"},
       0},
      {"cancelled", {}, "", "IDMSG_Tx", kClick, 0, {"10,20.5,300,0,Data/Textures/Hello.png"}, 0},
      {"a folder too long for its field",
       {},
       deep + "Far.png",
       "IDMSG_Tx",
       kClick,
       0,
       {"10,20.5,300,0," + cutFolder + "Far.png"},
       0},
      {"add a second",
       {},
       "",
       "IDMSG_Add",
       kEnter,
       0,
       {"10,20.5,300,0," + cutFolder + "Far.png", "200,200,100,100,"},
       1},
      {"select the first",
       {},
       "",
       "IDMSG_MList",
       kSelect,
       0,
       {"10,20.5,300,0," + cutFolder + "Far.png", "200,200,100,100,"},
       0},
      {"delete it", {}, "", "IDMSG_Del", kClick, 0, {"200,200,100,100,"}, -1},
      {"no picture without a selection",
       {},
       "Data/Textures/Lost.png",
       "IDMSG_Tx",
       kClick,
       0,
       {"200,200,100,100,"},
       -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const Typed& typed : step.typed) g_GuiRoot.SetTextById(typed.widget, typed.text);
    AnswerFileDialog(step.answer);
    if (step.code == kSelect) g_GuiRoot.SetSelectionById(step.widget, step.row);
    Report(step.widget, step.code);
    messages->OnPanelEvent();
    // Reading the fields back after every event must leave the entries as listed, also right after
    // a selection, an addition or a deletion has changed which entry the fields stand for.
    messages->ReadPanel();
    std::vector<std::string> entries;
    for (const MessageEntry& entry : messages->entries) entries.push_back(Described(entry));
    EXPECT_EQ(entries, step.entries);
    EXPECT_EQ(messages->selectedEntry, step.selected);
    EXPECT_EQ(Items("IDMSG_MList").size(), messages->entries.size());
    if (step.selected < 0) {
      EXPECT_EQ(Text("IDMSG_X"), "");
      EXPECT_EQ(Text("IDMSG_Tx"), "");
    } else {
      // The button shows the file name alone, without the folder.
      EXPECT_EQ(Text("IDMSG_Tx"), messages->entries[step.selected].picture.fileName);
    }
  }
}

TEST_F(MessagesPanel, FieldsShowTheSelectedPlace) {
  Report("IDMSG_Add", kClick);
  messages->OnPanelEvent();
  for (const char* field : {"IDMSG_X", "IDMSG_Y", "IDMSG_Wdth", "IDMSG_Hgt"})
    EXPECT_EQ(g_GuiRoot.GetStyleById(field), 4) << field;
  // The fields show three decimals, unlike the shorter %g form used for comparing entries.
  EXPECT_EQ(Text("IDMSG_X"), "200.000");
  EXPECT_EQ(Text("IDMSG_Hgt"), "100.000");
  // The list names an entry by its index, so the first row reads "0".
  EXPECT_EQ(Items("IDMSG_MList"), std::vector<std::string>{"0"});
  // SetUp opened the panel with 1; 0 hides it again.
  messages->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_Messages"));
}

}  // namespace
