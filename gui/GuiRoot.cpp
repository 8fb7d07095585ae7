// Set-up, drawing, the event record, the creating steps and the by-id
// operations of the root's own.
#include "gui/GuiRoot.h"

#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiListener.h"

GuiRoot g_GuiRoot;

// Everything starts empty and idle. Until Init sets initialised_, unknown ids are not noted, so
// operations called too early leave no trace in the log.
GuiRoot::GuiRoot()
    : lastEventId(),
      lastEventCode(0),
      mouseState(kMouseIdle),
      skin(),
      modalMode(NoModalDialog),
      keptColour(),
      colourTargets(),
      textTarget(nullptr),
      textTargetSize(0) {}

// Can be called again to start over. The mode is reset because the dialog it refers to is about to
// be deleted, and CreateDialogs must come after DeleteChildren, which would otherwise remove the
// new dialogs as well.
void GuiRoot::Init(const char* skinFileName) {
  modalMode = NoModalDialog;
  g_GuiListener.target = this;
  initialised_ = true;
  missingIds_.clear();
  ApplySkin(&skin);
  DeleteChildren();
  skin.Load(skinFileName);
  CreateDialogs();
}

// The keys' events (Enter in a dialog's field or on its focused button)
// come after the input step, so the open dialog looks at them again.
void GuiRoot::UpdateKeyboard() {
  if (FocusedWidget) FocusedWidget->OnKeyInput();
  // A dialog that the mouse step has already closed is not handled twice, since closing it resets
  // modalMode.
  UpdateModalDialog();
}

void GuiRoot::Render() {
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, 0);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  const D3DSAMPLERSTATETYPE filters[] = {D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MAGFILTER};
  // Point filtering takes texels unblended, which keeps pixel-sized art sharp; in virtual metrics
  // the filters are left as they were found.
  if (skin.metricsMode == GuiSkin::PixelMetrics) {
    for (D3DSAMPLERSTATETYPE filter : filters) g_RenderDevice.SetSamplerState(0, filter, D3DTEXF_POINT);
  }
  RenderAll(&skin);
  // The states are not saved and restored but set to fixed values: linear filters in either
  // metrics mode, additive blend factors, and blending and alpha test off. Code that draws next
  // must switch on what it needs.
  for (D3DSAMPLERSTATETYPE filter : filters) g_RenderDevice.SetSamplerState(0, filter, D3DTEXF_LINEAR);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

bool GuiRoot::IsEvent(const char* widgetId, int code) {
  // The lookup serves only the missing-id note. The answer comes from the record alone, so an
  // event still matches after its widget was deleted, and asking does not use the event up.
  if (initialised_ && !FindById(widgetId)) NoteMissingId(widgetId);
  return lastEventCode == code && strcmp(lastEventId, widgetId) == 0;
}

void GuiRoot::RecordEvent(const char* widgetId, int code) {
  // The text is copied, so the caller's string need not outlive the call.
  snprintf(lastEventId, sizeof lastEventId, "%s", widgetId);
  lastEventCode = code;
}

// The point must be in the units that ToGuiUnits yields, as it goes straight to the widgets' hit
// tests.
bool GuiRoot::IsMouseOverGui(float px, float py) {
  if (IsDialogOpen()) return true;
  for (BaseWidget* child : children) {
    if (child->HitTest(px, py) && child->IsVisible()) return true;
  }
  return false;
}

bool GuiRoot::IsDialogOpen() {
  if (modalMode != NoModalDialog) return true;
  // Only the root's direct children are looked at, so a modal widget nested deeper does not count.
  for (BaseWidget* child : children) {
    if (child->IsModal() && child->IsVisible()) return true;
  }
  return false;
}

// ---- Creating widgets ------------------------------------------------------------

BaseWidget* GuiRoot::Attach(BaseWidget* parentWidget, BaseWidget* widget, const char* widgetId, float px,
                            float py, float pw, float ph, bool withListener) {
  // The widget is owned from here on: a parent that refuses it causes its deletion, and callers
  // must then work with the null answer, not with the pointer they passed in.
  if (!parentWidget->AddChild(widget)) {
    delete widget;
    return nullptr;
  }
  widget->SetId(widgetId);
  widget->ApplySkin(&skin);
  widget->SetPos(px, py);
  widget->SetSize(pw, ph);
  widget->SetText("");
  widget->Show();
  if (withListener) widget->SetListener(&g_GuiListener);
  return widget;
}

BaseWidget* GuiRoot::AttachWindow(BaseWidget* window, const char* widgetId, float px, float py, float pw,
                                  float ph) {
  window->SetId(widgetId);
  window->ApplySkin(&skin);
  if (!AddChild(window)) {
    delete window;
    return nullptr;
  }
  window->SetPos(px, py);
  window->SetSize(pw, ph);
  window->SetText("");
  window->Show();
  return window;
}

BaseWidget* GuiRoot::AttachTabSheet(BaseWidget* parentWidget, BaseWidget* sheet, const char* widgetId) {
  if (!parentWidget->AddChild(sheet)) {
    delete sheet;
    return nullptr;
  }
  sheet->SetId(widgetId);
  sheet->ApplySkin(&skin);
  sheet->SetPos(0.0f, 0.0f);
  // The client area is the parent's size less its margins: a width of 400 with side margins of 8
  // and 12 gives 380. It is worked out once, so a later change of the parent is not followed from
  // here.
  sheet->SetSize(parentWidget->w - parentWidget->marginLeft - parentWidget->marginRight,
                 parentWidget->h - parentWidget->marginTop - parentWidget->marginBottom);
  sheet->SetText("");
  sheet->Hide();
  return sheet;
}

// ---- Operations by id ----------------------------------------------------------------

void GuiRoot::SetModalById(const char* widgetId, bool flag) {
  BaseWidget* widget = FindById(widgetId);
  if (!widget) {
    NoteMissingId(widgetId);
    return;
  }
  // This leaves modalMode alone; the built-in dialogs set that themselves, while a caller's window
  // is recognised by its modal flag.
  widget->SetModal(flag);
  if (flag) {
    SetCapture(widget);
    widget->SetActive(true);
  } else {
    ReleaseCapture(widget);
  }
}

void GuiRoot::CenterOnScreenById(const char* widgetId) {
  BaseWidget* widget = FindById(widgetId);
  if (!widget) {
    NoteMissingId(widgetId);
    return;
  }
  float screenW = GuiSkin::VirtualWidth, screenH = GuiSkin::VirtualHeight;
  if (skin.metricsMode == GuiSkin::PixelMetrics) {
    screenW = static_cast<float>(g_RenderDevice.presentParameters.BackBufferWidth);
    screenH = static_cast<float>(g_RenderDevice.presentParameters.BackBufferHeight);
  }
  // A 400 x 300 widget on the 1024 x 768 virtual screen lands at (312, 234). One larger than the
  // screen gets a negative position, so it overhangs equally on both sides.
  widget->SetPos((screenW - widget->GetWidth()) / 2.0f, (screenH - widget->GetHeight()) / 2.0f);
}

// Unlike the by-id operations, this answers null without noting the id as missing, so it suits
// asking whether a widget exists.
BaseWidget* GuiRoot::FindWidget(const char* widgetId) { return FindById(widgetId); }

void GuiRoot::NoteMissingId(const char* widgetId) {
  // The set's std::less<> lets find compare the plain characters without building a std::string,
  // which matters because IsEvent may come here every frame with the same unknown id.
  if (!initialised_ || missingIds_.find(widgetId) != missingIds_.end()) return;
  missingIds_.emplace(widgetId);
  g_Log.Write("GUI: no widget has the id \"%s\"", widgetId);
}

// The built-in dialogs are deleted too. Until CreateDialogs runs again, opening one only notes its
// id as missing.
void GuiRoot::DeleteAll() { DeleteChildren(); }
