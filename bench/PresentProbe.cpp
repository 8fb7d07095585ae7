// Loaded into the saver or the editor by bench/demo-frames.sh (LD_PRELOAD),
// never shipped: counts the presents of a fixed stretch of the show. The
// stretch starts at present $TESSARY_PRESENT_FROM (the first ones are the
// loading screen and the frames that still compile the driver's code) and
// ends with the first present $TESSARY_PRESENT_SECONDS after it; then one
// line "presents=<n> nanoseconds=<t>" is written to the file
// $TESSARY_PRESENT_PROBE names, whole or not at all.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

int64_t Now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t Setting(const char* name, int64_t otherwise) {
  const char* value = getenv(name);
  return value ? atoll(value) : otherwise;
}

struct Stretch {
  int64_t from = Setting("TESSARY_PRESENT_FROM", 10);
  int64_t length = Setting("TESSARY_PRESENT_SECONDS", 20) * 1000000000;
  int64_t presents = 0;
  int64_t start = 0;
  bool written = false;
};

Stretch g_stretch;

void WriteFigures(int64_t presents, int64_t nanoseconds) {
  const char* path = getenv("TESSARY_PRESENT_PROBE");
  if (!path) return;
  const std::string line =
      "presents=" + std::to_string(presents) + " nanoseconds=" + std::to_string(nanoseconds) + "\n";
  const std::string partial = std::string(path) + ".part";
  int file = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return;
  bool whole = write(file, line.data(), line.size()) == ssize_t(line.size());
  close(file);
  if (whole) rename(partial.c_str(), path);
}

// After each present: the stretch's start, or its end once it is long enough.
void Count() {
  Stretch& s = g_stretch;
  if (s.written) return;
  ++s.presents;
  if (s.presents == s.from) s.start = Now();
  if (s.presents <= s.from) return;
  const int64_t elapsed = Now() - s.start;
  if (elapsed < s.length) return;
  s.written = true;
  WriteFigures(s.presents - s.from, elapsed);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static auto swap = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  swap(window);
  Count();
}
