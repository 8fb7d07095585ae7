// One fixed show asset of an export: the INI key that names its source
// (a path below the INI's folder), the source when the key is missing, and
// where it lands inside the output folder.
#pragma once

struct FixedAsset {
  const char* section;
  const char* key;
  const char* defaultSource;
  const char* folder;
  const char* name;
};
