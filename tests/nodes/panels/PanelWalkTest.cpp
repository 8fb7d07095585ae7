// Every registered node and extension type's editor panel, set up as the
// editor sets it up: each shipped layout file reads to its end by the
// layout grammar with no word skipped and its collector has the type's
// dialog id; no id is used twice across the panels; and each type with a
// layout file runs its panel operations asking only for widgets that
// exist, its panel shown, then hidden. Types join by registering; those
// whose layout file has not been written yet are listed, not failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/GuiRoot.h"
#include "gui/LayoutTokens.h"
#include "platform/system/System.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "tests/nodes/panels/PanelDevice.h"

namespace {

struct PanelType {
  std::string key;
  bool extension;
  std::string guiFile, dialogId;
};

std::vector<PanelType> RegisteredTypes() {
  std::vector<PanelType> types;
  NodeTypeRegistry& nodes = NodeTypeRegistry::Instance();
  for (int i = 0; i < nodes.Count(); ++i)
    types.push_back({nodes.KeyAt(i), false, nodes.DescAt(i)->GetGuiFile(), nodes.DescAt(i)->GetDialogId()});
  GfxTypeRegistry& extensions = GfxTypeRegistry::Instance();
  for (int i = 0; i < extensions.Count(); ++i)
    types.push_back(
        {extensions.KeyAt(i), true, extensions.DescAt(i)->GetGuiFile(), extensions.DescAt(i)->GetDialogId()});
  return types;
}

bool Shipped(const PanelType& type) {
  FILE* file = fopen(ResolvePath(type.guiFile.c_str()).c_str(), "rb");
  if (file) fclose(file);
  return file != nullptr;
}

// A rollout-collector file read strictly by the layout grammar: the first
// word where a keyword, a number or a caption is due that is not one is
// the error, and so is an end of the file inside an entry.
class StrictLayout {
 public:
  // The first section's id in `firstId`; false with `error` set.
  bool Read(const std::string& fileName, std::string& firstId) {
    if (!file_.Open(fileName.c_str())) return Fail("cannot be read");
    std::string word(file_.Word());
    if (word != "RolloutCollector") return Fail("does not begin with RolloutCollector but " + word);
    for (bool first = true; word == "RolloutCollector"; first = false) {
      std::string id;
      const bool read = Entry(Form::kContainer, id);
      if (first) firstId = id;
      if (!read) return false;
      word = file_.Word();
    }
    if (!word.empty()) return Fail("holds \"" + word + "\" after its last section");
    return true;
  }

  std::string error;

 private:
  enum class Form { kPlain, kStatic, kButton, kScrollBar, kContainer, kTabSheet };

  bool Fail(const std::string& what) {
    error = what;
    return false;
  }

  bool Number(const char* field, bool integer) {
    const std::string word(file_.Word());
    char* end = nullptr;
    if (integer) {
      strtol(word.c_str(), &end, 0);
    } else {
      strtod(word.c_str(), &end);
    }
    if (word.empty() || *end != '\0') return Fail(std::string(field) + " is \"" + word + "\", no number");
    return true;
  }

  bool Caption() {
    char caption[LayoutTokens::WordLength];
    file_.Quoted(caption);
    return !file_.RanOut() || Fail("ends inside a caption");
  }

  bool Entry(Form form, std::string& id) {
    char widgetId[LayoutTokens::IdLength];
    file_.Id(widgetId);
    id = widgetId;
    if (form != Form::kTabSheet) {
      for (const char* field : {"x", "y", "w", "h"})
        if (!Number(field, false)) return false;
    }
    int option = 0;
    if (form == Form::kStatic) {
      if (!Number("align", true) || !Number("frame", true)) return false;
      const std::string image(file_.Word());
      option = atoi(image.c_str());
      if (option == 1 && !Caption()) return false;
    } else if (form == Form::kButton) {
      if (!Number("centre", true)) return false;
      const std::string style(file_.Word());
      option = atoi(style.c_str());
      if ((option == 1 || option == 3) && !Caption()) return false;
    } else if (form == Form::kScrollBar) {
      if (!Number("orientation", true)) return false;
    }
    if (!Caption()) return false;
    if (form == Form::kContainer || form == Form::kTabSheet) return Block(id);
    return true;
  }

  bool Block(const std::string& owner) {
    const std::string begin(file_.Word());
    if (begin != "begin") return Fail(owner + " has \"" + begin + "\" where its block begins");
    for (std::string word(file_.Word()); word != "end"; word = file_.Word()) {
      if (word.empty()) return Fail(owner + "'s block has no end");
      const auto form = Forms().find(word);
      if (form == Forms().end()) return Fail("skips \"" + word + "\" in " + owner);
      std::string id;
      if (!Entry(form->second, id)) return false;
    }
    return true;
  }

  static const std::map<std::string, Form>& Forms() {
    static const std::map<std::string, Form> forms = {
        {"Static", Form::kStatic},       {"Button", Form::kButton},
        {"CheckBox", Form::kPlain},      {"Slider", Form::kPlain},
        {"ScrollBar", Form::kScrollBar}, {"ListBox", Form::kPlain},
        {"TreeList", Form::kPlain},      {"ComboBox", Form::kPlain},
        {"EditBox", Form::kPlain},       {"TabControl", Form::kContainer},
        {"TabSheet", Form::kTabSheet},   {"Panel", Form::kContainer},
        {"Rollout", Form::kContainer},   {"RolloutCollector", Form::kContainer}};
    return forms;
  }

  LayoutTokens file_;
};

// The scroll bar a list, tree or collector embeds takes its owner's id.
bool IsEmbeddedScrollBar(BaseWidget* widget) {
  BaseWidget* owner = widget->GetParent();
  return owner && owner->GetChild(0) == widget && strcmp(widget->GetTypeName(), "ScrollBar") == 0 &&
         strcmp(widget->GetId(), owner->GetId()) == 0;
}

void CountIds(BaseWidget* widget, std::map<std::string, int>& counts) {
  if (!IsEmbeddedScrollBar(widget)) ++counts[widget->GetId()];
  for (BaseWidget* child : widget->children) CountIds(child, counts);
}

class PanelWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartPanelDevice();
    PanelStage::Build();
    for (const PanelType& type : RegisteredTypes()) {
      (Shipped(type) ? shipped : unshipped).push_back(type);
    }
  }
  void TearDown() override {
    g_GuiRoot.DeleteAll();
    test::StopPanelDevice();
  }

  std::vector<PanelType> shipped;
  std::vector<PanelType> unshipped;
};

TEST_F(PanelWalk, EveryRegisteredTypeShipsItsLayoutFile) {
  EXPECT_FALSE(shipped.empty());
  for (const PanelType& type : unshipped) {
    ADD_FAILURE() << type.key << (type.extension ? " (extension)" : "") << " has no " << type.guiFile;
  }
}

TEST_F(PanelWalk, EveryShippedLayoutFileReadsToItsEndUnderItsTypesDialogId) {
  ASSERT_FALSE(shipped.empty());
  for (const PanelType& type : shipped) {
    SCOPED_TRACE(type.guiFile);
    StrictLayout layout;
    std::string firstId;
    EXPECT_TRUE(layout.Read(type.guiFile, firstId)) << layout.error;
    EXPECT_EQ(firstId, type.dialogId);
    BaseWidget* panel = g_GuiRoot.FindWidget(type.dialogId.c_str());
    ASSERT_NE(panel, nullptr) << "the scene's set-up loaded it";
    EXPECT_STREQ(panel->GetTypeName(), "RollOutCl");
    EXPECT_EQ(panel->GetParent(), g_GuiRoot.FindWidget(NodePanelParentId));
    EXPECT_FALSE(panel->IsVisible()) << "panels start hidden";
  }
}

TEST_F(PanelWalk, NoWidgetIdIsUsedTwiceAcrossThePanels) {
  std::map<std::string, int> counts;
  CountIds(g_GuiRoot.FindWidget(NodePanelParentId), counts);
  for (const auto& [id, count] : counts) EXPECT_EQ(count, 1) << "\"" << id << "\"";
}

TEST_F(PanelWalk, EveryPanelAsksOnlyForItsWidgetsAndShowsThenHides) {
  for (const PanelType& type : shipped) {
    SCOPED_TRACE(type.key + (type.extension ? " (extension)" : ""));
    PanelSubject subject;
    ASSERT_TRUE(subject.Make(type.key, type.extension));
    const std::set<std::string, std::less<>> before = g_GuiRoot.MissingIds();
    subject.OpenPanel(1);
    EXPECT_TRUE(g_GuiRoot.IsVisibleById(type.dialogId.c_str())) << "shown";
    subject.ReadPanel();
    subject.OnPanelEvent();
    subject.OpenPanel(0);
    EXPECT_FALSE(g_GuiRoot.IsVisibleById(type.dialogId.c_str())) << "hidden";
    for (const std::string& id : g_GuiRoot.MissingIds()) {
      EXPECT_TRUE(before.count(id)) << "asked for \"" << id << "\", which no widget has";
    }
  }
}

}  // namespace
