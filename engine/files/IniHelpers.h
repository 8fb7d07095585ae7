// INI reads in the argument order the engine uses: file (a full path),
// default, section, key. A missing file, section or key gives the default.
#pragma once

// The value in a 1024-character buffer shared by every call: valid until the
// next call.
const char* ReadIniString(const char* fileName, const char* defaultValue, const char* section,
                          const char* key);
int ReadIniInt(const char* fileName, int defaultValue, const char* section, const char* key);

const int kIniStringSize = 1024;
