// One draw of a lit material: which of the frame's lights it takes and the
// technique that lights them.
#pragma once

struct ModelLightBatch {
  char technique[64] = "";
  bool point = false;
  int first = 0;
  int count = 0;
};
