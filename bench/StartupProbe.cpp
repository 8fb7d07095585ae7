// Loaded into the saver (and into the bare program beside it) by the
// start-up benchmark (LD_PRELOAD), never shipped: it times the library calls
// that start-up spends its time in and notes when the first present and the
// first scene frame are shown (the saver's third present: its loading
// screen is presented twice before it). After each of the first three
// presents it writes one line of figures (times in nanoseconds) to the file
// $TESSARY_STARTUP_PROBE names.
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

int64_t Now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

struct Spent {
  int64_t nanoseconds = 0;
  int calls = 0;
};

struct Figures {
  int64_t loaded = Now();  // the libraries are mapped: constructors run
  int64_t firstPresent = 0, sceneFrame = 0;
  Spent window, shaders, binaries, images, audio, draws, blits, presents;
  int swaps = 0;
};

Figures g_figures;

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Calls the real function and adds its time to `spent`.
template <class Function, class... Arguments>
auto Timed(Spent& spent, Function function, Arguments... arguments) {
  struct Clock {
    Spent& spent;
    int64_t start = Now();
    ~Clock() {
      spent.nanoseconds += Now() - start;
      ++spent.calls;
    }
  } clock{spent};
  return function(arguments...);
}

void Put(std::string& line, const char* name, int64_t value) {
  line += std::string(name) + "=" + std::to_string(value) + " ";
}

void Put(std::string& line, const char* name, const Spent& spent) {
  Put(line, name, spent.nanoseconds);
  Put(line, (std::string(name) + "_calls").c_str(), spent.calls);
}

// Whole or not at all: the benchmark waits for the file to appear.
void WriteFigures() {
  const char* path = getenv("TESSARY_STARTUP_PROBE");
  if (!path) return;
  const Figures& f = g_figures;
  std::string line;
  Put(line, "loaded", f.loaded);
  Put(line, "swaps", f.swaps);
  Put(line, "first_present", f.firstPresent);
  Put(line, "scene_frame", f.sceneFrame);
  Put(line, "window", f.window);
  Put(line, "shaders", f.shaders);
  Put(line, "binaries", f.binaries);
  Put(line, "images", f.images);
  Put(line, "audio", f.audio);
  Put(line, "draws", f.draws);
  Put(line, "blits", f.blits);
  Put(line, "presents", f.presents);
  line += "\n";
  std::string partial = std::string(path) + ".part";
  int file = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return;
  bool written = write(file, line.data(), line.size()) == ssize_t(line.size());
  close(file);
  if (written) rename(partial.c_str(), path);
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
  Spent& spent = (flags & SDL_INIT_AUDIO) ? g_figures.audio : g_figures.window;
  return Timed(spent, Next<int (*)(Uint32)>("SDL_InitSubSystem"), flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  return Timed(g_figures.window,
               Next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow"), title, x,
               y, w, h, flags);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  return Timed(g_figures.window, Next<SDL_GLContext (*)(SDL_Window*)>("SDL_GL_CreateContext"), window);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int changes) {
  using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  return Timed(g_figures.audio, Next<Open>("SDL_OpenAudioDevice"), device, capture, desired, obtained,
               changes);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static auto swap = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
  if (g_figures.swaps >= 3) return swap(window);
  Timed(g_figures.presents, swap, window);
  if (++g_figures.swaps == 1) g_figures.firstPresent = Now();
  if (g_figures.swaps == 3) g_figures.sceneFrame = Now();
  WriteFigures();
}

void glCompileShader(GLuint shader) {
  static auto compile = Next<void (*)(GLuint)>("glCompileShader");
  Timed(g_figures.shaders, compile, shader);
}

void glLinkProgram(GLuint program) {
  static auto link = Next<void (*)(GLuint)>("glLinkProgram");
  Timed(g_figures.shaders, link, program);
}

// Programs made from the binaries the saver's program cache keeps.
void glProgramBinary(GLuint program, GLenum format, const void* binary, GLsizei length) {
  static auto load = Next<void (*)(GLuint, GLenum, const void*, GLsizei)>("glProgramBinary");
  Timed(g_figures.binaries, load, program, format, binary, length);
}

// The first draws with a new state also compile the driver's own code.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  static auto draw = Next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  if (g_figures.swaps >= 3) return draw(mode, first, count);
  Timed(g_figures.draws, draw, mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static auto draw = Next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
  if (g_figures.swaps >= 3) return draw(mode, count, type, indices);
  Timed(g_figures.draws, draw, mode, count, type, indices);
}

void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
  static auto draw = Next<void (*)(GLenum, GLsizei, GLenum, const void*, GLint)>("glDrawElementsBaseVertex");
  if (g_figures.swaps >= 3) return draw(mode, count, type, indices, base);
  Timed(g_figures.draws, draw, mode, count, type, indices, base);
}

void glBlitNamedFramebuffer(GLuint read, GLuint draw, GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0,
                            GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter) {
  using Blit =
      void (*)(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
  static auto blit = Next<Blit>("glBlitNamedFramebuffer");
  if (g_figures.swaps >= 3) return blit(read, draw, sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
  Timed(g_figures.blits, blit, read, draw, sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

unsigned char* stbi_load_from_memory(const unsigned char* buffer, int length, int* x, int* y, int* channels,
                                     int wanted) {
  using Load = unsigned char* (*)(const unsigned char*, int, int*, int*, int*, int);
  static auto load = Next<Load>("stbi_load_from_memory");
  return Timed(g_figures.images, load, buffer, length, x, y, channels, wanted);
}

}  // extern "C"
