#include <string>

#include "platform/system/System.h"
#include "saver/SaverApp.h"

// The process command line as Windows hands it over: the program name in
// quotes, then the arguments separated by blanks.
int main(int argc, char** argv) {
  PrepareProcessHeap();
  UseCNumericLocale();
  WatchTerminationSignals();
  std::string commandLine = std::string("\"") + (argc > 0 ? argv[0] : "tessary") + "\"";
  for (int i = 1; i < argc; ++i) commandLine += std::string(" ") + argv[i];
  return WinMain(nullptr, nullptr, commandLine.c_str(), 1);
}
