// Every caption of the editor's windows, panels and dialogs, measured with
// the shipped font against the room its widget gives it: the caption starts
// and ends inside its widget (a tab's caption inside its head), short of the
// right edge by a unit, so no caption is cut or runs into its neighbour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "gui/TabSheetCntrl.h"
#include "nodes/NodeTypes.h"
#include "scene/SceneManager.h"
#include "tests/gui/DrawLog.h"

namespace {

// The least room left between a caption's end and its room's right edge.
const float kRightMargin = 1.0f;

// Widgets whose text is a value or a list's item rather than a caption.
bool ShowsValues(const std::string& type) {
  return type == "EditBox" || type == "ListBox" || type == "ComboBox" || type == "TreeList";
}

// The texts a widget captions itself with: its own, and a tab control's
// page captions in its heads.
bool IsCaptionOf(BaseWidget* widget, const std::string& text) {
  if (text == widget->GetText()) return true;
  if (strcmp(widget->GetTypeName(), "TabSheetCntrl") != 0) return false;
  for (BaseWidget* page : widget->children) {
    if (text == page->GetText()) return true;
  }
  return false;
}

struct Caption {
  std::string widget, text;
  GuiRect room;
  float left, right;
};

// The smallest element the widget drew under a point (a tab's head, a
// button's face), else the widget itself.
GuiRect RoomAt(const test::DrawLog& log, BaseWidget* widget, float x, float y) {
  GuiRect room{0, 0, widget->GetWidth(), widget->GetHeight()};
  widget->GetAbsPos(room.x, room.y);
  float area = room.w * room.h;
  for (const test::Drawn& drawn : log.drawn) {
    const GuiRect& r = drawn.target;
    if (drawn.what.rfind("text:", 0) == 0 || drawn.what.rfind("centred:", 0) == 0) continue;
    bool under = r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
    if (under && r.w * r.h < area) {
      room = r;
      area = r.w * r.h;
    }
  }
  return room;
}

// The captions one drawing of the widget shows, placed as the font sets them.
void CollectDrawn(test::DrawLog& log, BaseWidget* widget, std::vector<Caption>& captions) {
  log.drawn.clear();
  widget->Render(&log);
  for (const test::Drawn& drawn : log.drawn) {
    bool centred = drawn.what.rfind("centred:", 0) == 0;
    if (!centred && drawn.what.rfind("text:", 0) != 0) continue;
    std::string text = drawn.what.substr(drawn.what.find(':') + 1);
    if (text.empty() || !IsCaptionOf(widget, text)) continue;
    float size = drawn.target.h, width = log.TextWidth(text.c_str(), size);
    float left = centred ? drawn.target.x + drawn.target.w / 2.0f - width / 2.0f : drawn.target.x;
    captions.push_back(Caption{widget->GetId(), text, RoomAt(log, widget, left, drawn.target.y + size / 2.0f),
                               left, left + width});
  }
}

// Every widget of the tree, hidden ones too, and every scroll position of
// a tab control's heads.
void CollectCaptions(test::DrawLog& log, BaseWidget* widget, std::vector<Caption>& captions) {
  if (!ShowsValues(widget->GetTypeName())) {
    if (strcmp(widget->GetTypeName(), "TabSheetCntrl") == 0) {
      TabSheetCntrl* tabs = static_cast<TabSheetCntrl*>(widget);
      int positions = std::max(1, tabs->GetNumChildren() - tabs->visibleCount + 1);
      for (tabs->firstVisible = 0; tabs->firstVisible < positions; ++tabs->firstVisible)
        CollectDrawn(log, widget, captions);
      tabs->firstVisible = 0;
    } else {
      CollectDrawn(log, widget, captions);
    }
  }
  for (BaseWidget* child : widget->children) CollectCaptions(log, child, captions);
}

TEST(CaptionFit, EveryCaptionOfTheEditorFitsItsWidget) {
  ASSERT_EQ(chdir(TESSARY_WORKING_FOLDER), 0);
  g_RenderDevice.videoSettings.width = 1024;
  g_RenderDevice.videoSettings.height = 768;
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  RegisterSceneTypes();
  SceneManager::Instance().Init();
  test::DrawLog log;
  ASSERT_TRUE(log.Load("Data/GUI/Skin.xml"));
  ASSERT_FALSE(log.font.IsRefused());

  std::vector<Caption> captions;
  CollectCaptions(log, &g_GuiRoot, captions);
  // The type tabs, type buttons and parameter labels are among them.
  auto shown = [&](const char* text) {
    return std::any_of(captions.begin(), captions.end(), [&](const Caption& c) { return c.text == text; });
  };
  for (const char* text : {"Screen Saver", "AnimatedCamera", "SpawnMaxConus", "Control panel"})
    EXPECT_TRUE(shown(text)) << text;
  for (const Caption& caption : captions) {
    EXPECT_GE(caption.left, caption.room.x) << caption.widget << " \"" << caption.text << "\"";
    EXPECT_LE(caption.right, caption.room.x + caption.room.w - kRightMargin)
        << caption.widget << " \"" << caption.text << "\" is " << caption.right - caption.left << " wide in "
        << caption.room.w;
  }
}

}  // namespace
