/*
 * Finds test folders, reads and writes whole files byte for byte, builds nested XML and hooks
 * message boxes through SetMessageBoxRecorder.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test {

std::string TempFolder() {
  const char* folder = getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

std::string FixturePath(const std::string& name) { return std::string(TESSARY_FIXTURES) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string DeeplyNestedXml(const std::string& root, int levels) {
  std::string text = "<" + root + ">";
  // Each level takes 7 characters, 3 to open and 4 to close, so 1000 levels reserve 7000 beyond
  // the root's tags.
  text.reserve(text.size() * 2 + 7 * static_cast<size_t>(levels));
  for (int i = 0; i < levels; ++i) text += "<n>";
  for (int i = 0; i < levels; ++i) text += "</n>";
  return text + "</" + root + ">";
}

MessageBoxLog::MessageBoxLog(int answer) {
  // The lambda keeps this, so the destructor has to unset the recorder before boxes_ goes away.
  SetMessageBoxRecorder([this, answer](const char* text, const char* caption, unsigned int type) {
    boxes_.push_back({text, caption, type});
    return answer;
  });
}

MessageBoxLog::~MessageBoxLog() { SetMessageBoxRecorder(nullptr); }

}  // namespace test
