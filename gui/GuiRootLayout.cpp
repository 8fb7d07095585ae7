// The layout-file reader: sections of windows, panels or rollout
// collectors, each with a block of entries that nest further blocks. Each
// entry is created under the widget its block belongs to through the same
// creating steps the named creating operations take, with the same
// listeners; its options and caption go to the widget just made.
#include <string_view>

#include "engine/files/LogFile.h"
#include "engine/render/TextureManager.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "gui/ListBox.h"
#include "gui/Panel.h"
#include "gui/RollOut.h"
#include "gui/RollOutCl.h"
#include "gui/ScrollBar.h"
#include "gui/Slider.h"
#include "gui/Static.h"
#include "gui/TabSheet.h"
#include "gui/TabSheetCntrl.h"
#include "gui/TreeList.h"
#include "gui/Window.h"

// The fields that follow an entry's keyword, in file order.
enum class EntryForm {
  kPlain,      // id x y w h caption
  kStatic,     // id x y w h align frame image [path] caption
  kButton,     // id x y w h centre style [path] caption
  kScrollBar,  // id x y w h orientation caption
  kContainer,  // id x y w h caption block
  kTabSheet,   // id caption block
  kWindow,     // id x y w h caption block, on the root
};

struct LayoutKeyword {
  const char* word;
  EntryForm form;
  BaseWidget* (*make)();
  bool withListener;
};

namespace {

const int kJustified = 2;
const int kCentred = 1;
const int kOptionOn = 1;

template <class Widget>
BaseWidget* Make() {
  return new Widget();
}

// The entries of a block, with the listeners of the named creating
// operations: panels, tab controls and tab sheets report nothing.
const LayoutKeyword kEntries[] = {
    {"Static", EntryForm::kStatic, Make<Static>, true},
    {"Button", EntryForm::kButton, Make<Button>, true},
    {"CheckBox", EntryForm::kPlain, Make<CheckBox>, true},
    {"Slider", EntryForm::kPlain, Make<Slider>, true},
    {"ScrollBar", EntryForm::kScrollBar, Make<ScrollBar>, true},
    {"ListBox", EntryForm::kPlain, Make<ListBox>, true},
    {"TreeList", EntryForm::kPlain, Make<TreeList>, true},
    {"ComboBox", EntryForm::kPlain, Make<ComboBox>, true},
    {"EditBox", EntryForm::kPlain, Make<EditBox>, true},
    {"TabControl", EntryForm::kContainer, Make<TabSheetCntrl>, false},
    {"TabSheet", EntryForm::kTabSheet, Make<TabSheet>, false},
    {"Panel", EntryForm::kContainer, Make<Panel>, false},
    {"Rollout", EntryForm::kContainer, Make<RollOut>, true},
    {"RolloutCollector", EntryForm::kContainer, Make<RollOutCl>, true},
};

// The sections of the three kinds of file.
const LayoutKeyword kWindowSection = {"Window", EntryForm::kWindow, Make<Window>, false};
const LayoutKeyword kPanelSection = {"Panel", EntryForm::kContainer, Make<Panel>, false};
const LayoutKeyword kCollectorSection = {"RolloutCollector", EntryForm::kContainer, Make<RollOutCl>, true};

const LayoutKeyword* FindEntry(std::string_view word) {
  for (const LayoutKeyword& keyword : kEntries) {
    if (word == keyword.word) return &keyword;
  }
  return nullptr;
}

bool HasImagePath(int buttonStyle) {
  return buttonStyle == Button::kImagePush || buttonStyle == Button::kImageToggle;
}

// The options of a static, a button or a scroll bar, read in file order and
// given to the widget when there is one (an image only then loaded).
void ReadOptions(LayoutTokens& file, EntryForm form, BaseWidget* widget) {
  char path[LayoutTokens::WordLength];
  if (form == EntryForm::kStatic) {
    int align = file.Option(), frame = file.Option(), image = file.Option();
    if (image == kOptionOn) file.Quoted(path);
    if (!widget) return;
    if (align == kJustified) {
      widget->SetJustify(true);
      widget->SetCenterText(false);
    } else {
      widget->SetCenterText(align == kCentred);
      widget->SetJustify(false);
    }
    widget->SetFrameStyle(frame == kOptionOn);
    widget->SetShowImage(image == kOptionOn);
    if (image == kOptionOn) widget->SetImage(g_TextureManager.Load(path, "", false));
  } else if (form == EntryForm::kButton) {
    int centre = file.Option(), style = file.Option();
    if (HasImagePath(style)) file.Quoted(path);
    if (!widget) return;
    widget->SetCenterText(centre == kOptionOn);
    widget->SetStyle(style);
    if (HasImagePath(style)) widget->SetImage(g_TextureManager.Load(path, "", false));
  } else if (form == EntryForm::kScrollBar) {
    int orientation = file.Option();
    if (widget) widget->SetStyle(orientation);
  }
}

}  // namespace

void GuiRoot::LoadWindowFile(const char* fileName) { ReadLayoutFile(fileName, kWindowSection, this); }

void GuiRoot::LoadPanelFile(const char* fileName, const char* parentId) {
  ReadLayoutFile(fileName, kPanelSection, FindById(parentId));
}

void GuiRoot::LoadRolloutCollectorFile(const char* fileName, const char* parentId) {
  ReadLayoutFile(fileName, kCollectorSection, FindById(parentId));
}

void GuiRoot::ReadLayoutBlock(LayoutTokens& file, const char* parentId) {
  ReadBlock(file, FindById(parentId));
}

// Sections while the word after one is the keyword again; each top-level
// widget starts hidden, for its caller to show.
void GuiRoot::ReadLayoutFile(const char* fileName, const LayoutKeyword& section, BaseWidget* parentWidget) {
  LayoutTokens file;
  if (!file.Open(fileName)) {
    g_Log.Write("Layout file %s cannot be read", fileName);
    return;
  }
  for (std::string_view word = file.Word(); word == section.word; word = file.Word()) {
    BaseWidget* widget = ReadEntry(file, section, parentWidget);
    if (widget) widget->Hide();
    ReadBlock(file, widget);
    if (file.RanOut()) {
      g_Log.Write("Layout file %s ends inside an entry", fileName);
      return;
    }
  }
}

void GuiRoot::ReadBlock(LayoutTokens& file, BaseWidget* parentWidget) {
  if (file.Word() != "begin") return;
  for (std::string_view word = file.Word(); !word.empty() && word != "end"; word = file.Word()) {
    const LayoutKeyword* keyword = FindEntry(word);
    if (!keyword) continue;
    BaseWidget* widget = ReadEntry(file, *keyword, parentWidget);
    if (keyword->form == EntryForm::kContainer || keyword->form == EntryForm::kTabSheet)
      ReadBlock(file, widget);
  }
}

BaseWidget* GuiRoot::ReadEntry(LayoutTokens& file, const LayoutKeyword& keyword, BaseWidget* parentWidget) {
  char widgetId[IdLength];
  file.Id(widgetId);
  float px = 0.0f, py = 0.0f, pw = 0.0f, ph = 0.0f;
  if (keyword.form != EntryForm::kTabSheet) {
    px = file.Number();
    py = file.Number();
    pw = file.Number();
    ph = file.Number();
  }
  BaseWidget* widget = parentWidget ? CreateEntry(keyword, parentWidget, widgetId, px, py, pw, ph) : nullptr;
  ReadOptions(file, keyword.form, widget);
  char caption[LayoutTokens::WordLength];
  file.Quoted(caption);
  if (widget) widget->SetText(caption);
  return widget;
}

BaseWidget* GuiRoot::CreateEntry(const LayoutKeyword& keyword, BaseWidget* parentWidget, const char* widgetId,
                                 float px, float py, float pw, float ph) {
  if (keyword.form == EntryForm::kWindow) return AttachWindow(keyword.make(), widgetId, px, py, pw, ph);
  if (keyword.form == EntryForm::kTabSheet) return AttachTabSheet(parentWidget, keyword.make(), widgetId);
  return Attach(parentWidget, keyword.make(), widgetId, px, py, pw, ph, keyword.withListener);
}
