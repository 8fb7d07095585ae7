// The global render device of a drawing benchmark on a window of its own,
// with the buffer and texture managers (loose files) and a camera looking at
// the origin; one timed frame; and a file copied into the benchmark's
// working folder.
#pragma once

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "platform/system/System.h"

// SDL's offscreen driver unless `videoDriver` names another.
inline bool StartBenchDevice(UINT width, UINT height, const D3DXVECTOR3& eye,
                             const char* videoDriver = "offscreen") {
  setenv("SDL_VIDEODRIVER", videoDriver, 1);
  if (g_RenderDevice.Initialize() != 0) return false;
  g_RenderDevice.videoSettings.windowed = 1;
  g_RenderDevice.videoSettings.width = width;
  g_RenderDevice.videoSettings.height = height;
  if (g_RenderDevice.CreateDevice(nullptr) != 0 || !g_RenderDevice.device) return false;
  g_BufferManager.Init(nullptr);
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 100.0f);
  return true;
}

inline void CopyBenchFile(const std::string& from, const std::string& to) {
  std::string bytes;
  if (ReadWholeFile(from, &bytes)) ReplaceFileAtomically(to, bytes);
}

// Clear, the scene with the draw, present, and the GL work waited for.
template <class Draw>
void DrawBenchFrame(Draw draw) {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  draw();
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}
