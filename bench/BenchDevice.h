// A drawing benchmark's device: the engine's test device presenting at once,
// the texture manager on loose files and a camera looking at the origin; one
// timed frame; and a file copied into the benchmark's working folder.
#pragma once

#include <GL/gl.h>

#include <string>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "platform/system/System.h"
#include "tests/support/device/EngineDevice.h"

inline bool StartDrawingBench(UINT width, UINT height, const D3DXVECTOR3& eye,
                              test::VideoDriver driver = test::VideoDriver::Offscreen) {
  if (!test::StartEngineDevice(width, height, driver) || !test::PresentImmediately()) return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 100.0f);
  return true;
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

inline void CopyBenchFile(const std::string& from, const std::string& to) {
  std::string bytes;
  if (ReadWholeFile(from, &bytes)) ReplaceFileAtomically(to, bytes);
}
