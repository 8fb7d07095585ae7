// One registered post-effect chain: the effect it runs (by base name), the
// float parameters set on that effect before its passes, and the passes in
// order, each a technique name or a filter word ("DownFilter", "UpFilter").
#pragma once

struct PostEffect {
  static constexpr int NameSize = 256;
  static constexpr int MaxParams = 30;
  static constexpr int ParamNameSize = 128;
  static constexpr int MaxPasses = 30;
  static constexpr int PassNameSize = 32;

  struct Param {
    char name[ParamNameSize];
    float value;
  };

  char name[NameSize] = "";
  // Given at registration; nothing reads it.
  int tag = 0;
  int paramCount = 0;
  Param params[MaxParams] = {};
  int passCount = 0;
  char passes[MaxPasses][PassNameSize] = {};
  unsigned char enabled = 1;
};
