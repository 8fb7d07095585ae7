#include "engine/assets/MaterialTemplate.h"

#include <cstdio>

void MaterialTemplate::BuildRollout(const char* parentId) {
  snprintf(rolloutId, sizeof rolloutId, "rolloutmtl_%s", name);
  int count = MaterialValues::ClampCount(currentValues->numparams);
  for (int i = 0; i < count; ++i) {
    MaterialParam& param = currentValues->params[i];
    snprintf(param.widgetId, sizeof param.widgetId, "rolloutmtl_widget_%s%i", rolloutId, 2 * i + 1);
  }
}

void MaterialTemplate::ResetCurrentValues() {
  currentValues = &values;
  instanceCount = 0;
}
