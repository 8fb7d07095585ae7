// One frame: the clock step, the device check, the scene's update and draw,
// the HUD and the loading fade.
#include <cmath>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "saver/SaverApp.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"

namespace {

const float kFadePerSecond = 0.3f;
const D3DCOLOR kClearColour = 0xff000000;

// A lost device is never reset: the saver keeps its last frame until the
// user ends it.
void LogDeviceLost() {
  g_Log.Write("Device was lost.");
  g_Log.Write("Try to restore.");
  g_Log.Write("Restore state to complete.");
  g_Log.Write("%s", "");
}

}  // namespace

// Any failed device state returns before the scene is updated or drawn, and frameCounter is not
// raised; RunMainLoop ignores the result and calls again. lastFrameTime has moved on by then, so
// the time spent without a device does not arrive later as one large step.
HRESULT SaverApp::Tick() {
  if (!g_RenderDevice.device) return E_FAIL;
  double milliseconds = FrameStepMilliseconds(timeGetTime(), lastFrameTime);
  lastFrameTime = timeGetTime();
  HRESULT state = g_RenderDevice.TestCooperativeLevel();
  if (state == D3DERR_DEVICENOTRESET) {
    LogDeviceLost();
    bufferParity = 1;
    lastFrameTime = timeGetTime();
  }
  if (FAILED(state)) return state;
  float dt = static_cast<float>(milliseconds * 0.001);
  g_TextureManager.Tick(dt);
  OnFrameInput();
  SceneManager::Instance().Update(dt);
  FrameMove(dt);
  Render(dt);
  bufferParity ^= 1;
  ++frameCounter;
  return 0;
}

void SaverApp::FrameMove(float dt) {
  if (fadeValue > 0) {
    // At 0.3 per second a fade from 1 lasts about 3.3 seconds. Passing below zero parks the value
    // at -1, and both this step and Render then skip the fade.
    fadeValue -= kFadePerSecond * dt;
    if (fadeValue < 0) fadeValue = -1;
  }
  float alpha = ViewCamera::alpha * DegreesToRadiansFactor;
  float betta = ViewCamera::betta * DegreesToRadiansFactor;
  D3DXVECTOR3 eye(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  // alpha turns around the vertical axis and betta tilts: 0 and 0 look along +x, alpha 90 looks
  // along +z, and betta 90 looks straight up, parallel to the up vector, where a look-at matrix
  // has no defined side axis.
  D3DXVECTOR3 target(eye.x + cosf(alpha) * cosf(betta), eye.y + sinf(betta),
                     eye.z + sinf(alpha) * cosf(betta));
  D3DXMATRIX view;
  BuildLookAtMatrix(view, eye, target, D3DXVECTOR3(0, 1, 0));
  g_RenderDevice.SetViewMatrix(view);
}

void SaverApp::Render(float dt) {
  BeginSceneFrame();
  SceneManager::Instance().Render(dt, true);
  DrawHud();
  if (fadeValue > 0) DrawLoadingScreen(fadeValue);
  EndSceneFrame();
}

// The overlays leave their own alpha reference behind, since EndOverlay does not restore it, so
// the states are set afresh here before the scene draws.
void SaverApp::BeginSceneFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, 5);
}

void SaverApp::EndSceneFrame() {
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
}
