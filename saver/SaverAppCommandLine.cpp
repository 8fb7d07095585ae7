#include <cctype>
#include <cstdlib>
#include <cstring>

#include "saver/SaverApp.h"

namespace {

const char* SkipProgramName(const char* text) {
  if (*text == '"') {
    const char* end = strchr(text + 1, '"');
    return end ? end + 1 : text + strlen(text);
  }
  const char* blank = strchr(text, ' ');
  return blank ? blank + 1 : text + strlen(text);
}

// The number that follows the switch, wherever its first digit stands; null
// when there is none.
HWND WindowNumber(const char* text) {
  while (*text && !isdigit(static_cast<unsigned char>(*text))) ++text;
  if (!*text) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(strtol(text, nullptr, 10)));
}

}  // namespace

SaverMode SaverApp::ParseCommandLine(const char* text) {
  parentWindow = nullptr;
  if (!text) return ModeConfigure;
  const char* rest = SkipProgramName(text);
  const char* mark = strpbrk(rest, "/-");
  if (!mark) return ModeConfigure;
  const char* number = mark + 2;  // read only after a letter, never past the end
  switch (tolower(static_cast<unsigned char>(mark[1]))) {
    case 'a':
      parentWindow = WindowNumber(number);
      return ModeChangePassword;
    case 'c':
      parentWindow = WindowNumber(number);
      return ModeConfigure;
    case 'p':
      parentWindow = WindowNumber(number);
      return ModePreview;
    case 't':
      return ModeTest;
    default:
      return ModeRun;
  }
}
