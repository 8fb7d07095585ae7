#include <gtest/gtest.h>

#include <string>

#include "engine/files/LogFile.h"
#include "scene/SceneBudget.h"
#include "tests/support/TestSupport.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

// What passes the bound is refused, partly or whole; the refusals of one
// scene make one log line, and a scene given back whole logs its own again.
TEST(SceneBudgetTest, RequestsPastTheBoundAreCutAndLoggedOnceAScene) {
  const std::string logPath = test::TempFolder() + "/budget-log.txt";
  g_Log.Open(logPath.c_str());
  SceneBudget budget("things", 10);
  struct Step {
    char action;  // 'p' partial take, 'a' take all, 'g' give
    size_t count;
    size_t result;  // taken (a: 1 or 0)
    size_t inUse;
  };
  const Step steps[] = {
      {'p', 4, 4, 4},  {'p', 8, 6, 10}, {'a', 1, 0, 10},  {'g', 3, 0, 7},  {'a', 3, 1, 10},
      {'g', 20, 0, 0}, {'a', 11, 0, 0}, {'a', 10, 1, 10}, {'p', 0, 0, 10},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.action << " " << step.count);
    size_t result = 0;
    if (step.action == 'p') result = budget.Take(step.count);
    if (step.action == 'a') result = budget.TakeAll(step.count) ? 1 : 0;
    if (step.action == 'g') budget.Give(step.count);
    EXPECT_EQ(step.result, result);
    EXPECT_EQ(step.inUse, budget.InUse());
  }
  g_Log.Close();
  const std::string log = test::ReadFile(logPath);
  EXPECT_EQ(2, Count(log, "bound of 10 things")) << log;
  EXPECT_EQ(1, Count(log, "(8 more asked for)")) << log;
  EXPECT_EQ(1, Count(log, "(11 more asked for)")) << log;
}
