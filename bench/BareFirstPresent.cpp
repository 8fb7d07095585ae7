// A program that only makes a device and presents once: what any program
// pays to show its first frame (process start, libraries, display, GL
// driver, device), the start-up benchmark's baseline beside the saver.
#include "bench/BareDevicePresent.h"

int main() {
  if (!PresentBareDevice()) return 1;
  test::StopEngineDevice();
  return 0;
}
