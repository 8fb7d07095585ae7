/*
 * Keeps one log file open between Open and Close and formats each line in the object's single
 * Buffer, so calls must not overlap.
 */
#include "engine/files/LogFile.h"

#include <cstdarg>

#include "engine/files/NumericLocaleScope.h"
#include "platform/system/System.h"

LogFile g_Log;

void LogFile::Open(const char* path) {
  if (!Enabled) return;
  // Cleared first, so a failed open leaves Write and Close doing nothing.
  IsOpen = false;
  // A second Open must not lose the first file's buffered lines.
  if (File) fclose(File);
  File = OpenTextFile(path, "w+");
  if (!File) {
    MessageBoxA(nullptr, "Warning", "Cant create log  file", MB_OK);
    return;
  }
  IsOpen = true;
  fputs("Log started\n\n", File);
}

void LogFile::Write(const char* format, ...) {
  if (!Enabled || !IsOpen || !File || !format) return;
  {
    NumericLocaleScope numbers;
    va_list arguments;
    va_start(arguments, format);
    // The size counts the closing zero, so 16380 characters fit.
    vsnprintf(Buffer, MaxLineLength + 1, format, arguments);
    va_end(arguments);
  }
  fprintf(File, "%s\n", Buffer);
}

void LogFile::Close() {
  if (!Enabled || !IsOpen) return;
  if (File) {
    fputs("Log finished\n", File);
    fclose(File);
  }
  File = nullptr;
  IsOpen = false;
}
