// Helpers every test program shares.
#pragma once

#include <string>
#include <vector>

#include "platform/system/System.h"

namespace test {

// The private folder the test launcher made for this test program.
std::string TempFolder();
// A fixture file under tests/fixtures.
std::string FixturePath(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// An XML document whose root element holds `levels` elements each nested in
// the one before.
std::string DeeplyNestedXml(const std::string& root, int levels);

// Records message boxes instead of showing them, for the life of the object.
class MessageBoxLog {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned int type;
  };
  explicit MessageBoxLog(int answer = IDOK);
  ~MessageBoxLog();
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  std::vector<Box> boxes_;
};

}  // namespace test
