/*
 * Formats each text into Buffer, then writes it to File after two spaces per indent level. Open
 * closes any earlier file first, and write errors surface in the result of Close.
 */
#include "engine/files/TextFileWriter.h"

#include <cstdarg>

#include "engine/files/NumericLocaleScope.h"
#include "platform/system/System.h"

bool TextFileWriter::Open(const char* path) {
  Close();
  File = OpenReplacementTextFile(path);
  return File != nullptr;
}

void TextFileWriter::WriteIndented(int indent, const char* format, ...) {
  if (!File || !format) return;
  {
    NumericLocaleScope numbers;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(Buffer, MaxTextLength + 1, format, arguments);
    va_end(arguments);
  }
  for (int level = 0; level < indent; ++level) fputs("  ", File);
  fputs(Buffer, File);
}

bool TextFileWriter::Close() {
  if (!File) return false;
  bool written = fflush(File) == 0 && !ferror(File);
  // fclose stands first so that the file is closed even when the flush failed.
  written = fclose(File) == 0 && written;
  File = nullptr;
  return written;
}
