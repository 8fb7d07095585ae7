#include "engine/assets/MaterialTemplate.h"

#include <cstdio>

// The ids go into the template's own values, whatever is current: instances
// made from it copy them, and its rollout finds its widgets there.
void MaterialTemplate::NameRollout() {
  snprintf(rolloutId, sizeof rolloutId, "rolloutmtl_%s", name);
  int count = MaterialValues::ClampCount(values.numparams);
  for (int i = 0; i < count; ++i) {
    MaterialParam& param = values.params[i];
    snprintf(param.widgetId, sizeof param.widgetId, "rolloutmtl_widget_%s%i", rolloutId, 2 * i + 1);
  }
}

void MaterialTemplate::ResetCurrentValues() {
  currentValues = &values;
  instanceCount = 0;
}
