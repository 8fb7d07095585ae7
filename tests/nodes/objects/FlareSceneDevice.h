// The offscreen device set up for the flare types: the eye at the origin
// looking along +Z through a 90-degree square view, so a point (x, y, z)
// shows at (0.5 + x / 2z, 0.5 - y / 2z) of the viewport; the scene playing
// (no editor markers); the generated meshes and pictures on request.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/Back2D.h"
#include "scene/ViewCamera.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace test {

class FlareSceneDevice : public ScreenNodeDevice {
 protected:
  void SetUp() override {
    ScreenNodeDevice::SetUp();
    g_ModelManager.quiet = true;
    ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0.0f;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_RenderDevice.SetWorldMatrix(identity);
    g_RenderDevice.SetViewMatrix(identity);
    g_RenderDevice.SetPerspective(90.0f, 0.1f, 10000.0f);
    SetPlaying(true);
  }

  void TearDown() override {
    D3D9ReportNoOcclusionQueries(false);
    ScreenNodeDevice::TearDown();
  }

  // The occlusion meshes in the working folder, as the content build makes them.
  static void ProvideMeshes() {
    const std::string folder = CurrentFolder() + "/Data/Editor/Meshes/";
    ASSERT_TRUE(CreateFolders(folder));
    for (const char* mesh : {"Sphere.EMD", "arrow.EMD", "arrow_z.EMD"})
      WriteFile(folder + mesh, ReadFile(std::string(MARKER_MESHES) + "/" + mesh));
  }

  // A backdrop of plain blue, which leaves inverse source alpha set.
  Back2D* MakeBlueBackdrop() {
    WriteFile("Backdrop.bmp", SolidBmp(8, 8, 0, 0, 255));
    Back2D* backdrop = Make<Back2D>();
    snprintf(backdrop->Texture.fileName, sizeof backdrop->Texture.fileName, "%s", "Backdrop.bmp");
    snprintf(backdrop->Texture.folder, sizeof backdrop->Texture.folder, "%s", "./");
    backdrop->ApplyProperties();
    return backdrop;
  }

  // One frame over black: an optional opaque wall in front of everything
  // over [left, right) x [top, bottom) pixels, then the drawers in order.
  template <class... Drawers>
  std::vector<uint32_t> Frame(float left, float top, float right, float bottom, Drawers... drawers) {
    BeginFrame(0xFF000000);
    SetFrameBlendDefaults();
    if (right > left) FillRect(left, top, right, bottom, 0xFF0000FF, 0.1f);
    (drawers->Render(0.0f, 0), ...);
    return EndFrame();
  }
};

}  // namespace test
