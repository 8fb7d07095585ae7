/*
 * Fills a GuiRoot with one window of widgets through its id-based calls, and makes the image strip
 * that the two image buttons show. The strip comes first: it is painted, saved as a PNG and loaded
 * back from the file's bytes, and the caller passes the resulting handle on to
 * AddAllWidgetsWindow. There each widget is created before the calls that style, check or fill it,
 * since those find it by id. The last step presses the combo box, so the window is handed back
 * with that list open.
 */
#include "tests/support/gui/AllWidgetsWindow.h"

#include <fstream>
#include <iterator>

#include "engine/render/TextureManager.h"
#include "gui/Button.h"

namespace test {

const Rgba kStripBands[4] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}, {200, 200, 40, 255}};

TextureHandle LoadImageStrip(const std::string& folder) {
  Canvas strip(8, 32);
  // Band n covers the rows from n * 8 up to n * 8 + 8, so band 3 takes rows 24 to 31 and the four
  // fill the canvas.
  for (int band = 0; band < 4; ++band) strip.FillRect(0, band * 8, 8, band * 8 + 8, kStripBands[band]);
  // A failed save returns a default handle before anything is read or loaded.
  if (!strip.SavePng(folder + "Strip.png")) return TextureHandle();
  std::ifstream file(folder + "Strip.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return g_TextureManager.LoadFromMemoryAuto(bytes.data(), static_cast<UINT>(bytes.size()), "Strip.png", "",
                                             false);
}

void AddAllWidgetsWindow(GuiRoot& root, const std::string& prefix, float x, float y,
                         const TextureHandle& strip) {
  // Different prefixes keep the ids of several such windows in one root apart.
  auto id = [&prefix](const char* name) { return prefix + name; };
  const std::string win = id("win");
  root.AddWindow(win.c_str(), x, y, 496, 496);
  root.SetTextById(win.c_str(), "All widgets");
  // The first argument picks the GuiRoot method that creates the widget, which works because these
  // methods share one signature. A null text leaves the widget's text as it was created.
  auto add = [&](void (GuiRoot::*make)(const char*, const char*, float, float, float, float),
                 const char* name, float wx, float wy, float ww, float wh, const char* text) {
    (root.*make)(win.c_str(), id(name).c_str(), wx, wy, ww, wh);
    if (text) root.SetTextById(id(name).c_str(), text);
  };
  add(&GuiRoot::AddButton, "push", 0, 0, 80, 24, "Go");
  add(&GuiRoot::AddButton, "toggle", 90, 0, 80, 24, "On");
  root.SetStyleById(id("toggle").c_str(), Button::kTextToggle);
  root.SetCheckedById(id("toggle").c_str(), 1);
  add(&GuiRoot::AddButton, "image", 180, 0, 48, 24, nullptr);
  add(&GuiRoot::AddButton, "imageToggle", 240, 0, 48, 24, nullptr);
  root.SetStyleById(id("image").c_str(), Button::kImagePush);
  root.SetStyleById(id("imageToggle").c_str(), Button::kImageToggle);
  root.SetImageById(id("image").c_str(), strip);
  root.SetImageById(id("imageToggle").c_str(), strip);
  root.SetCheckedById(id("imageToggle").c_str(), 1);
  add(&GuiRoot::AddCheckBox, "check", 0, 40, 120, 24, "Check");
  root.SetCheckedById(id("check").c_str(), 1);
  add(&GuiRoot::AddStatic, "label", 130, 40, 120, 20, "Label text");
  add(&GuiRoot::AddEditBox, "edit", 260, 40, 150, 24, "Edit me");
  add(&GuiRoot::AddScrollBar, "bar", 0, 80, 16, 120, nullptr);
  root.SetStyleById(id("bar").c_str(), 1);
  add(&GuiRoot::AddSlider, "slider", 30, 80, 200, 30, nullptr);
  root.SetValueById(id("slider").c_str(), 50);
  add(&GuiRoot::AddPanel, "panel", 250, 80, 200, 100, nullptr);
  add(&GuiRoot::AddTabControl, "tabs", 0, 210, 250, 100, nullptr);
  // Each name serves twice: with the prefix as the page's id, and alone as its caption.
  for (const char* page : {"One", "Two", "Three", "Four"}) {
    root.AddTabSheet(id("tabs").c_str(), id(page).c_str());
    root.SetTextById(id(page).c_str(), page);
  }
  add(&GuiRoot::AddRolloutCollector, "rcl", 260, 210, 200, 150, nullptr);
  root.AddRollout(id("rcl").c_str(), id("roll").c_str(), 0, 0, 100, 60);
  root.SetTextById(id("roll").c_str(), "Rollout");
  add(&GuiRoot::AddComboBox, "combo", 0, 320, 150, 20, nullptr);
  root.AddItemById(id("combo").c_str(), "one");
  root.SetSelectionById(id("combo").c_str(), 0);
  add(&GuiRoot::AddListBox, "list", 0, 350, 250, 100, nullptr);
  for (const char* row : {"alpha", "beta", "gamma", "delta", "epsilon"})
    root.AddItemById(id("list").c_str(), row);
  root.SetSelectionById(id("list").c_str(), 2);
  add(&GuiRoot::AddTreeList, "tree", 260, 370, 200, 90, nullptr);
  root.AddFolderById(id("tree").c_str(), "Folder");
  root.AddEntryById(id("tree").c_str(), "", "entry", 1);
  // A press on the box opens its list; the release leaves it open.
  BaseWidget* combo = root.FindWidget(id("combo").c_str());
  float comboX = 0, comboY = 0;
  combo->GetAbsPos(comboX, comboY);
  // The handlers are given absolute positions, so the box's own corner is added; 50 across and 10
  // down lies within its 150 x 20.
  combo->OnLButtonDown(comboX + 50, comboY + 10);
  combo->OnLButtonUp(comboX + 50, comboY + 10);
}

}  // namespace test
