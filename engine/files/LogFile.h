// The process's diagnostic log: one printf-style line per call, written only
// while the log is enabled and open.
#pragma once

#include <cstdio>

class LogFile {
 public:
  static const int BufferSize = 16384;
  // The longest line; anything beyond is cut.
  static const int MaxLineLength = 16380;

  constexpr LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Truncates the file and starts it with "Log started" and an empty line; a
  // failure is reported in a message box and leaves the log closed.
  void Open(const char* path);
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Ends the file with "Log finished".
  void Close();

  FILE* File = nullptr;
  char Buffer[BufferSize] = {};
  bool IsOpen = false;
  // The master switch; the application clears it before Open to write no log.
  bool Enabled = true;
};

extern LogFile g_Log;
