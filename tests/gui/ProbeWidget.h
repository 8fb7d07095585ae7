// A widget for the GUI tests: it notes every mouse, wheel and key call it
// gets ("id:call") in one shared log, then does what the base does; it can
// be made focusable, and reports an event on every left press.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "gui/BaseWidget.h"

namespace test {

inline std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

class ProbeWidget : public BaseWidget {
 public:
  bool focusable = false;

  bool CanFocus() override { return focusable; }
  const char* GetTypeName() override { return "Probe"; }
  void OnLButtonDown(float px, float py) override {
    Note("down");
    Report(kEventLeftPress);
    BaseWidget::OnLButtonDown(px, py);
  }
  void OnLButtonUp(float px, float py) override {
    Note("up");
    BaseWidget::OnLButtonUp(px, py);
  }
  void OnRButtonDown(float px, float py) override {
    Note("rdown");
    BaseWidget::OnRButtonDown(px, py);
  }
  void OnRButtonUp(float px, float py) override {
    Note("rup");
    BaseWidget::OnRButtonUp(px, py);
  }
  void OnDoubleClick(float px, float py) override {
    Note("double");
    BaseWidget::OnDoubleClick(px, py);
  }
  void OnTripleClick(float px, float py) override {
    Note("triple");
    BaseWidget::OnTripleClick(px, py);
  }
  void OnMouseWheel(float delta) override { Note("wheel " + std::to_string(std::lround(delta * 100))); }
  void OnKeyInput() override { Note("keys"); }
  // Reports an event with the given code, as a widget class does from its handlers.
  void Send(int code) { Report(code); }

 private:
  void Note(const std::string& call) { ProbeLog().push_back(std::string(id) + ":" + call); }
};

// A probe at (x, y, w, h) under the parent, shown, with the id.
inline ProbeWidget* AddProbe(BaseWidget* parent, const char* id, float x, float y, float w, float h) {
  ProbeWidget* probe = new ProbeWidget();
  parent->AddChild(probe);
  probe->SetId(id);
  probe->SetPos(x, y);
  probe->SetSize(w, h);
  probe->Show();
  return probe;
}

}  // namespace test
