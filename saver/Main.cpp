#include "platform/system/System.h"

// The screensaver's entry until the show itself lands.
int main(int argc, char** argv) {
  UseCNumericLocale();
  CrtSrand(static_cast<unsigned int>(timeGetTime()));
  MessageBoxA(nullptr, "The show is not built yet: only the engine's foundation exists.", "Tessary",
              MB_OK | MB_ICONINFORMATION);
  return 0;
}
