/*
 * Checks how ModelLightBatches::Plan splits a model's directional and point lights into draw
 * batches, given the two counts and the two limits per pass. The first test compares the technique
 * names in order, the second the kind and range of lights in each batch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/objects/ModelLightBatches.h"

namespace {

struct Case {
  const char* name;
  int directional, point, directionalPerPass, pointPerPass;
  std::vector<std::string> techniques;
};

// Turns a plan into text for failure messages, for example "RenderEMD_Dir2 dir 0+2; " for two
// directional lights from index 0.
std::string Describe(const std::vector<ModelLightBatch>& batches) {
  std::string text;
  for (const ModelLightBatch& batch : batches) {
    text += std::string(batch.technique) + (batch.point ? " point " : " dir ") + std::to_string(batch.first) +
            "+" + std::to_string(batch.count) + "; ";
  }
  return text;
}

}  // namespace

TEST(ModelLightBatchesTest, EachBatchTakesItsTechniqueAndTheFirstBatchAloneLaysTheSurfaceDown) {
  // Directional batches come before point batches, and each one after the first carries the suffix
  // _Add, whichever kind it is. A limit of 0 means no limit, and no lights at all give an empty
  // plan.
  const Case cases[] = {
      {"nothing lit", 0, 0, 4, 4, {}},
      {"the default light", 1, 0, 4, 4, {"RenderEMD_Dir1"}},
      {"four directional in one pass", 4, 0, 4, 4, {"RenderEMD_Dir4"}},
      {"three directional by two, two points by two",
       3,
       2,
       2,
       2,
       {"RenderEMD_Dir2", "RenderEMD_Dir1_Add", "RenderEMD_Point2_Add"}},
      {"points only", 0, 3, 4, 2, {"RenderEMD_Point2", "RenderEMD_Point1_Add"}},
      {"five points by four", 0, 5, 4, 4, {"RenderEMD_Point4", "RenderEMD_Point1_Add"}},
      {"one of each", 1, 1, 4, 4, {"RenderEMD_Dir1", "RenderEMD_Point1_Add"}},
      {"per pass 0 takes all at once", 6, 7, 0, 0, {"RenderEMD_Dir6", "RenderEMD_Point7_Add"}},
      {"one per pass",
       2,
       2,
       1,
       1,
       {"RenderEMD_Dir1", "RenderEMD_Dir1_Add", "RenderEMD_Point1_Add", "RenderEMD_Point1_Add"}},
  };
  for (const Case& c : cases) {
    const std::vector<ModelLightBatch> batches =
        ModelLightBatches::Plan(c.directional, c.point, c.directionalPerPass, c.pointPerPass);
    std::vector<std::string> names;
    for (const ModelLightBatch& batch : batches) names.push_back(batch.technique);
    EXPECT_EQ(names, c.techniques) << c.name << ": " << Describe(batches);
  }
}

TEST(ModelLightBatchesTest, BatchesCoverEveryLightOnceInOrder) {
  const std::vector<ModelLightBatch> batches = ModelLightBatches::Plan(3, 5, 2, 4);
  // Must stop the test on failure, since the loop below indexes arrays of four.
  ASSERT_EQ(batches.size(), 4u) << Describe(batches);
  const bool point[] = {false, false, true, true};
  // Three directional lights by two give 0+2 and 2+1. The index starts again at 0 for the points,
  // where five by four give 0+4 and 4+1.
  const int first[] = {0, 2, 0, 4};
  const int count[] = {2, 1, 4, 1};
  for (size_t i = 0; i < batches.size(); ++i) {
    EXPECT_EQ(batches[i].point, point[i]) << i;
    EXPECT_EQ(batches[i].first, first[i]) << i;
    EXPECT_EQ(batches[i].count, count[i]) << i;
  }
}
