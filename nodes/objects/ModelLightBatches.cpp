/*
 * Cuts each light count into consecutive index ranges and names the technique that draws each one.
 */
#include "nodes/objects/ModelLightBatches.h"

#include <algorithm>
#include <cstdio>

std::vector<ModelLightBatch> ModelLightBatches::Plan(int directionalCount, int pointCount,
                                                     int directionalPerPass, int pointPerPass) {
  std::vector<ModelLightBatch> batches;
  AddKind(batches, false, directionalCount, directionalPerPass);
  AddKind(batches, true, pointCount, pointPerPass);
  return batches;
}

void ModelLightBatches::AddKind(std::vector<ModelLightBatch>& batches, bool point, int count, int perPass) {
  // With both perPass and count at 0 the size is 0 too, but the loop is then not entered, so the
  // zero step can't hang it.
  const int size = perPass > 0 ? perPass : count;
  for (int first = 0; first < count; first += size) {
    ModelLightBatch batch;
    batch.point = point;
    batch.first = first;
    batch.count = std::min(size, count - first);
    // Three directional lights at two per pass give "RenderEMD_Dir2", then "RenderEMD_Dir1_Add".
    // The list is shared by both kinds, so a point batch after them gets "_Add" as well.
    snprintf(batch.technique, sizeof batch.technique, "RenderEMD_%s%i%s", point ? "Point" : "Dir",
             batch.count, batches.empty() ? "" : "_Add");
    batches.push_back(batch);
  }
}
