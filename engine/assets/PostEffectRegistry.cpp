// The post-effect registry: targets, chain declarations and the capture
// target. The pass walk is in PostEffectRegistryApply.cpp, the depth slices
// in PostEffectRegistrySlices.cpp.
#include "engine/assets/PostEffectRegistry.h"

#include <strings.h>

#include <cstdio>

#include "engine/files/LogFile.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

PostEffectRegistry g_PostEffectRegistry;
float g_FrontFocal = 5.0f;
float g_FarFocal = 150.0f;

namespace {

const float CreatedQuadDepth = 0.75f;

// Copies as much of the text as fits, always terminated.
template <size_t Size>
void CopyName(char (&target)[Size], const char* text) {
  // Null becomes an empty name.
  snprintf(target, Size, "%s", text ? text : "");
}

// Only the second name may be null, and null matches nothing; the first is a stored name.
bool SameName(const char* a, const char* b) { return b && strcasecmp(a, b) == 0; }

TextureHandle CreateTarget(int width, int height) {
  return g_TextureManager.CreateTexture(width, height, TextureRenderTarget, D3DFMT_A8R8G8B8, false);
}

}  // namespace

void PostEffectRegistry::CreateTargets() {
  targets[FullPing] = CreateTarget(FullWidth, FullHeight);
  targets[FullPong] = CreateTarget(FullWidth, FullHeight);
  // Direct3D 9 wants a depth surface at least as large as the colour target, so this one, at 1024
  // x 768, is also big enough for the 200 x 120 targets.
  depthSurface =
      g_TextureManager.CreateTexture(FullWidth, FullHeight, TextureDepthStencil, D3DFMT_D24S8, false);
  targets[CaptureTarget] = CreateTarget(FullWidth, FullHeight);
  targets[SmallPing] = CreateTarget(SmallWidth, SmallHeight);
  targets[SmallPong] = CreateTarget(SmallWidth, SmallHeight);
  targets[FirstInput] = CreateTarget(FullWidth, FullHeight);
  targets[SceneTarget] = CreateTarget(FullWidth, FullHeight);
  g_BufferManager.CreateVertexBuffer(screenQuad, g_BufferManager.screenVertexFormat, 4);
  // The quad writers place position, colour and texture coordinates only:
  // every vertex starts whole, with rhw 1.
  ScreenVertex whole[4] = {};
  for (ScreenVertex& vertex : whole) vertex.rhw = 1.0f;
  // Must come before WriteScreenQuad: it overwrites the whole buffer and would wipe the positions
  // and colours written there.
  g_BufferManager.FillVertexBuffer(screenQuad, whole, sizeof(whole));
  g_BufferManager.WriteScreenQuad(screenQuad, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, CreatedQuadDepth);
  // Drops any chain declared earlier, so registration has to follow this call.
  chainCount = 0;
  current = -1;
}

// Null when no chain is selected, which turns AddPass and AddParam into no-ops.
PostEffect* PostEffectRegistry::Current() {
  return current >= 0 && current < chainCount ? &chains[current] : nullptr;
}

// Declaring a known name again keeps its tag and its enabled state; the tag passed in counts only
// for a new chain.
void PostEffectRegistry::Register(const char* name, int tag) {
  for (int i = 0; i < chainCount; ++i) {
    if (!SameName(chains[i].name, name)) continue;
    current = i;
    chains[i].passCount = 0;
    chains[i].paramCount = 0;
    return;
  }
  if (chainCount == MaxChains) {
    g_Log.Write("Post effect %s not registered: %d chains already", name ? name : "", MaxChains);
    // Without this, the passes and parameters declared next would be added to the previously
    // selected chain.
    current = -1;
    return;
  }
  current = chainCount++;
  // Restores every default, enabled included, since the entry may hold an older chain from before
  // chainCount was reset.
  chains[current] = PostEffect();
  CopyName(chains[current].name, name);
  chains[current].tag = tag;
}

void PostEffectRegistry::AddPass(const char* name) {
  PostEffect* chain = Current();
  if (!chain) return;
  if (chain->passCount == PostEffect::MaxPasses) {
    g_Log.Write("Post effect %s: pass %s left out, %d passes already", chain->name, name ? name : "",
                PostEffect::MaxPasses);
    return;
  }
  // The check above keeps the index within 0 to 29.
  CopyName(chain->passes[chain->passCount++], name);
}

// Names are not checked for duplicates: a name added twice takes two entries, and SetParam changes
// both.
void PostEffectRegistry::AddParam(const char* name, float value) {
  PostEffect* chain = Current();
  if (!chain) return;
  if (chain->paramCount == PostEffect::MaxParams) {
    g_Log.Write("Post effect %s: parameter %s left out, %d parameters already", chain->name, name ? name : "",
                PostEffect::MaxParams);
    return;
  }
  PostEffect::Param& param = chain->params[chain->paramCount++];
  CopyName(param.name, name);
  param.value = value;
}

void PostEffectRegistry::SetParam(const char* chain, const char* parameter, float value) {
  for (int i = 0; i < chainCount; ++i) {
    if (!SameName(chains[i].name, chain)) continue;
    // Selection moves even if the parameter is not found, so a SetParam in the middle of a
    // declaration sends the following AddPass calls to this chain. An unknown chain name leaves
    // the selection alone.
    current = i;
    for (int p = 0; p < chains[i].paramCount; ++p) {
      if (SameName(chains[i].params[p].name, parameter)) chains[i].params[p].value = value;
    }
    return;
  }
}

void PostEffectRegistry::SetTag(const char* chain, int tag) {
  for (int i = 0; i < chainCount; ++i) {
    if (SameName(chains[i].name, chain)) chains[i].tag = tag;
  }
}

// Leaves the current chain selected and keeps the passes and parameters, so switching back on
// needs no new declaration.
void PostEffectRegistry::SetEnabled(const char* chain, unsigned char enabled) {
  for (int i = 0; i < chainCount; ++i) {
    if (SameName(chains[i].name, chain)) chains[i].enabled = enabled;
  }
}

void PostEffectRegistry::BeginCapture() {
  g_TextureManager.PushRenderTarget();
  // Read before the target changes, because Direct3D 9 resets the viewport to the full size of a
  // newly set target. There is one saved viewport, so captures cannot be nested.
  savedViewport = g_RenderDevice.GetViewport();
  g_TextureManager.SetRenderTarget(targets[CaptureTarget], depthSurface, 0);
  g_RenderDevice.SetViewport(0, 0, FullWidth, FullHeight);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
}

void PostEffectRegistry::EndCapture() {
  // The target goes back first: restoring it resets the viewport, which would undo the saved
  // rectangle if that were set earlier.
  g_TextureManager.PopRenderTarget();
  g_RenderDevice.SetViewport(savedViewport.x, savedViewport.y, savedViewport.width, savedViewport.height);
}
