// A control set in memory with the controls of the configuration dialog's
// template, for driving dialog procedures without a toolkit.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"

// Setters write to a map keyed by control id and getters read from it, so a test can preset a
// control through At, run a dialog procedure, then look at what it left behind. The ids are fixed
// at construction: apart from Has and GetRect, a call with another id throws std::out_of_range
// from map::at instead of quietly adding a control.
class FakeDialogControls : public DialogControls {
 public:
  struct Control {
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
    std::vector<std::pair<std::string, intptr_t>> items;
    int selection = -1;
    int minimum = 0, maximum = 0, page = 0, position = 0;
  };

  explicit FakeDialogControls(const std::set<int>& ids) {
    // Indexing a missing key creates the control with its default values.
    for (int id : ids) controls[id];
  }

  bool Has(int id) const override { return controls.count(id) != 0; }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetText(int id, const std::string& text) override { At(id).text = text; }
  void SetCheck(int id, bool checked) override { At(id).checked = checked; }
  bool GetCheck(int id) const override { return controls.at(id).checked; }
  void Enable(int id, bool enabled) override { At(id).enabled = enabled; }
  void Show(int id, bool shown) override { At(id).shown = shown; }
  void ClearList(int id) override {
    At(id).items.clear();
    // The old index would point into the emptied list, so the selection goes with the items.
    At(id).selection = -1;
  }
  int AddListItem(int id, const std::string& text) override {
    At(id).items.emplace_back(text, 0);
    return static_cast<int>(At(id).items.size()) - 1;
  }
  void SetItemData(int id, int index, intptr_t data) override { At(id).items.at(index).second = data; }
  intptr_t GetItemData(int id, int index) const override { return controls.at(id).items.at(index).second; }
  void SetSelection(int id, int index) override {
    // An index outside the list clears the selection: with three items, 2 is kept while 3 and -1
    // both store -1.
    At(id).selection = index >= 0 && index < static_cast<int>(At(id).items.size()) ? index : -1;
  }
  int GetSelection(int id) const override { return controls.at(id).selection; }
  void SetSliderRange(int id, int minimum, int maximum) override {
    At(id).minimum = minimum;
    At(id).maximum = maximum;
  }
  void SetSliderPage(int id, int page) override { At(id).page = page; }
  // Stored as given, not clamped to the slider's minimum and maximum.
  void SetSliderPosition(int id, int position) override { At(id).position = position; }
  int GetSliderPosition(int id) const override { return controls.at(id).position; }
  // Every id gets the same rectangle, 127 wide and 92 high.
  bool GetRect(int id, RECT* rect) const override {
    *rect = RECT{197, 11, 324, 103};
    return true;
  }
  void End(INT_PTR value) override {
    ended = true;
    result = value;
  }

  Control& At(int id) { return controls.at(id); }

  std::map<int, Control> controls;
  std::string caption;
  bool ended = false;
  INT_PTR result = 0;
};
