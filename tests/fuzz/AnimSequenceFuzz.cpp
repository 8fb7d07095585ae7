// Feeds arbitrary bytes to the ESA and EFA sequence readers and samples
// whatever loads.
#include <cstddef>
#include <cstdint>

#include "engine/assets/EfaSequence.h"
#include "engine/assets/EsaSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EsaSequence esa;
  EfaSequence efa;
  D3DXMATRIX bone;
  D3DXVECTOR3 point;
  if (esa.Load("fuzz.ESA", "", data, size)) {
    for (int t = -100; t <= esa.GetLength() + 100 && t < 100000; t += 37) esa.SampleBone(&bone, t, 0);
  }
  if (efa.Load("fuzz.EFA", "", data, size)) {
    for (int t = -100; t <= efa.GetLength() + 100 && t < 100000; t += 37) {
      efa.SamplePoint(&point, t, 0, 0);
      efa.SampleNormal(&point, t, 0, 0, 0);
    }
  }
  return 0;
}
