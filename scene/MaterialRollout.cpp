/*
 * Builds a template's property rollout and moves values between its widgets and the template's
 * current values. BuildRollout must come first, since it has the template name the ids that the
 * later calls look widgets up by. ShowValues and ReadValues walk the parameters through one shared
 * loop. The instance overloads make the instance's values current, then use the template versions.
 */
#include "scene/MaterialRollout.h"

#include <cstdio>

#include "engine/assets/MaterialInstance.h"
#include "engine/assets/MaterialTemplate.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "gui/RollOut.h"
#include "gui/Static.h"
#include "scene/RolloutLayout.h"

namespace {

using namespace RolloutLayout;

// A parameter of any other type gets no value widget, though BuildRollout still gives it a label.
void AddValueWidget(BaseWidget* rollout, const MaterialParam& param, float y) {
  const char* id = param.widgetId;
  if (param.type == MaterialParam::TypeColor) {
    BaseWidget* swatch =
        g_GuiRoot.AddWidgetTo<Static>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
    if (swatch) swatch->SetShowImage(true);
  } else if (param.type == MaterialParam::TypeInt || param.type == MaterialParam::TypeFloat) {
    BaseWidget* field =
        g_GuiRoot.AddWidgetTo<EditBox>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
    if (!field) return;
    field->SetText("0");
    // Integer fields take the unsigned style and float fields the signed decimal one, so the sign
    // is offered for floats only.
    field->SetStyle(param.type == MaterialParam::TypeInt ? EditBox::kUnsignedInteger
                                                         : EditBox::kSignedDecimal);
  }
}

void ShowParam(const MaterialParam& param, const char* id) {
  char text[64];
  if (param.type == MaterialParam::TypeInt) {
    snprintf(text, sizeof text, "%i", param.intValue);
    g_GuiRoot.SetTextById(id, text);
  } else if (param.type == MaterialParam::TypeFloat) {
    snprintf(text, sizeof text, "%4.4f", param.floatValue);
    g_GuiRoot.SetTextById(id, text);
  } else if (param.type == MaterialParam::TypeColor) {
    g_GuiRoot.SetColorById(id, param.r, param.g, param.b, param.a);
  }
}

// Text that does not parse leaves the value as it was; the colour picker
// writes into a colour's four values while it is open.
void ReadParam(MaterialParam& param, const char* id) {
  // Typed text counts only on the step that reports Enter for this field; until then the stored
  // number stays.
  if (g_GuiRoot.IsEvent(id, EnterEvent)) {
    const char* text = g_GuiRoot.GetTextById(id);
    if (param.type == MaterialParam::TypeInt) sscanf(text, "%i", &param.intValue);
    if (param.type == MaterialParam::TypeFloat) sscanf(text, "%f", &param.floatValue);
  } else if (param.type == MaterialParam::TypeColor && g_GuiRoot.IsEvent(id, DoubleClickEvent)) {
    g_GuiRoot.OpenColorPicker(param.r, param.g, param.b, param.a);
  }
  // Runs on each call, event or not, to follow the picker. Numbers are not written back here,
  // which would overwrite text still being typed.
  if (param.type == MaterialParam::TypeColor) ShowParam(param, id);
}

// Each current value with the widget the rollout made for its place (the
// template's own values name them); places without a widget are skipped.
template <class Step, class Values>
void ForEachShownParam(const MaterialTemplate& material, Values* values, Step step) {
  // The count comes from the values being shown, while the ids come from the template's own list;
  // index i must mean the same parameter in both.
  const int count = MaterialValues::ClampCount(values->numparams);
  for (int i = 0; i < count; ++i) {
    const char* id = material.values.params[i].widgetId;
    if (id[0]) step(values->params[i], id);
  }
}

}  // namespace

void MaterialRollout::BuildRollout(MaterialTemplate& material, const char* parentId) {
  // Has to run before rolloutId and the parameters' widgetIds are used below.
  material.NameRollout();
  const int count = MaterialValues::ClampCount(material.values.numparams);
  // The height is one row more than the parameters need: three parameters give 4 * RowStep.
  BaseWidget* rollout = g_GuiRoot.AddWidgetTo<RollOut>(g_GuiRoot.FindWidget(parentId), material.rolloutId, 0,
                                                       0, RolloutWidth, (count + 1) * RowStep, WithListener);
  if (!rollout) return;
  rollout->SetText("Material properties");
  // Stays hidden until ShowRollout is called with a nonzero flag.
  rollout->Hide();
  for (int i = 0; i < count; ++i) {
    const MaterialParam& param = material.values.params[i];
    char labelId[MaterialParam::WidgetIdSize];
    // Label numbers are even: parameters 0, 1 and 2 get suffixes 0, 2 and 4 after the rollout's
    // id.
    snprintf(labelId, sizeof labelId, "rollout_widgetmtl_%s%i", material.rolloutId, 2 * i);
    BaseWidget* label = g_GuiRoot.AddWidgetTo<Static>(rollout, labelId, LabelX, i * RowStep + 2.0f,
                                                      WidgetWidth, WidgetHeight, WithListener);
    if (label) label->SetText(param.name);
    // Called even if the label could not be made, so a missing label does not cost the parameter
    // its field.
    AddValueWidget(rollout, param, i * RowStep);
  }
}

void MaterialRollout::ShowRollout(const MaterialTemplate& material, int flag) {
  g_GuiRoot.SetVisibleById(material.rolloutId, flag != 0);
}

void MaterialRollout::ShowValues(const MaterialTemplate& material) {
  // The cast to const makes the loop hand out read-only parameters, as showing must not change
  // them.
  ForEachShownParam(material, static_cast<const MaterialValues*>(material.currentValues), ShowParam);
}

void MaterialRollout::ReadValues(MaterialTemplate& material) {
  ForEachShownParam(material, material.currentValues, ReadParam);
}

void MaterialRollout::OpenRollout(MaterialInstance* instance, int flag) {
  // The order matters: the template is dereferenced only after MakeCurrent has succeeded. The
  // overloads below rely on the same check.
  if (instance && instance->MakeCurrent()) ShowRollout(*instance->materialTemplate, flag);
}

void MaterialRollout::ShowValues(MaterialInstance* instance) {
  if (instance && instance->MakeCurrent()) ShowValues(*instance->materialTemplate);
}

void MaterialRollout::ReadValues(MaterialInstance* instance) {
  if (instance && instance->MakeCurrent()) ReadValues(*instance->materialTemplate);
}
