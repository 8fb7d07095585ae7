// Feeds arbitrary bytes to the ESA and EFA sequence readers and samples
// whatever loads.
#include <cstddef>
#include <cstdint>

#include "engine/assets/EfaSequence.h"
#include "engine/assets/EsaSequence.h"

namespace {

// A little past the end, bounded so that any length a file claims stays quick.
int LastSampleTime(AnimSequence& sequence) {
  long long end = static_cast<long long>(sequence.GetLength()) + 100;
  return static_cast<int>(end < 100000 ? end : 100000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EsaSequence esa;
  EfaSequence efa;
  D3DXMATRIX bone;
  D3DXVECTOR3 point;
  if (esa.Load("fuzz.ESA", "", data, size)) {
    for (int t = -100; t <= LastSampleTime(esa); t += 37) esa.SampleBone(&bone, t, 0);
  }
  if (efa.Load("fuzz.EFA", "", data, size)) {
    for (int t = -100; t <= LastSampleTime(efa); t += 37) {
      efa.SamplePoint(&point, t, 0, 0);
      efa.SampleNormal(&point, t, 0, 0, 0);
    }
  }
  return 0;
}
