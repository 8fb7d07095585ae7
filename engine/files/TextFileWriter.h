// The indented writer behind every text file the engine writes by hand (scene
// files, material files, scripts): printf-style text, two spaces per level.
// The file is replaced whole when it is closed (OpenReplacementTextFile): a
// reader never sees it half written and a link at its name is not followed.
#pragma once

#include <cstdio>

class TextFileWriter {
 public:
  static const int BufferSize = 16384;
  // The longest formatted text; anything beyond is cut.
  static const int MaxTextLength = 16380;

  TextFileWriter() = default;
  ~TextFileWriter() { Close(); }
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Opens the file for writing in text mode (lines end in CR LF); false when
  // it cannot be created, and every later write is then skipped.
  bool Open(const char* path);
  // Formats the text, then writes two spaces per indent level and the text.
  // Only the first line is indented and no newline is added.
  void WriteIndented(int indent, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Ends the file: true when everything written reached it and it stands at
  // its path now; else the old file is kept.
  bool Close();

  char Buffer[BufferSize] = {};
  FILE* File = nullptr;
};
