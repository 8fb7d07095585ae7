// The pass walk: each enabled chain reads the frame's image, renders its
// passes alternately into the two targets of the current size (the filter
// words switch between full and small size), and draws its last pass onto
// the screen.
#include <strings.h>

#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

namespace {

// The far end of the depth range: a pre-transformed quad beyond it would be
// clipped away, and the passes that test depth reach only what lies at the
// very back.
const float PassQuadDepth = 1.0f;

int WidthOf(bool small) { return small ? PostEffectRegistry::SmallWidth : PostEffectRegistry::FullWidth; }
int HeightOf(bool small) { return small ? PostEffectRegistry::SmallHeight : PostEffectRegistry::FullHeight; }

}  // namespace

void PostEffectRegistry::Apply() {
  if (!g_RenderDevice.SupportsVertexShader(2, 0)) return;
  g_TextureManager.CopyBackBuffer(targets[SceneTarget].index);
  bool first = true;
  for (int i = 0; i < chainCount; ++i) {
    if (!chains[i].enabled) continue;
    current = i;
    // A later chain starts from the screen as the chain before it left it;
    // after the frame's last chain nothing reads that copy.
    if (!first) g_TextureManager.CopyBackBuffer(targets[FirstInput].index);
    RunChain(chains[i], first);
    first = false;
  }
}

void PostEffectRegistry::RunChain(PostEffect& chain, bool firstThisFrame) {
  g_BufferManager.SetVertexBuffer(0, screenQuad);
  // The frame's first chain reads the frame's copy of the screen as it is
  // (no pass writes it), the others the screen as the chain before left it.
  const int source = firstThisFrame ? SceneTarget : FirstInput;
  PassWalk walk = {source, FullPing, false, 0, 1.0f / FullWidth, 1.0f / FullHeight, false};
  if (chain.passCount > 1) {
    // Without a place to keep the screen the chain could not come back to it.
    if (g_TextureManager.PushRenderTarget() != 0) return;
    walk.pushed = true;
    savedViewport = g_RenderDevice.GetViewport();
  }
  EffectHandle effect = g_EffectManager.Find(chain.name);
  for (int p = 0; p < chain.paramCount; ++p) {
    g_EffectManager.SetFloat(effect, chain.params[p].name, chain.params[p].value);
  }
  for (int k = 0; k < chain.passCount; ++k) {
    if (strcmp(chain.passes[k], "UpFilter") == 0) {
      UpFilter(walk);
    } else if (strcmp(chain.passes[k], "DownFilter") == 0) {
      DownFilter(walk);
    } else {
      RunTechniquePass(chain, k, effect, walk);
    }
  }
  // A chain that ends in a filter word never reached its last draw: the
  // screen comes back all the same, so the rest of the frame lands on it.
  if (walk.pushed) ReturnToScreen(walk);
  if (strcasecmp(chain.name, "DOF") == 0) DrawDepthSlices(effect, walk);
  TextureHandle none;
  g_TextureManager.SetTexture(0, none);
  g_TextureManager.SetTexture(1, none);
}

void PostEffectRegistry::UpFilter(PassWalk& walk) {
  if (!walk.small) return;
  g_TextureManager.StretchRect(targets[walk.source].index, targets[FullPing].index);
  walk.next = FullPing;
  walk.small = false;
  walk.toggle = 0;
}

void PostEffectRegistry::DownFilter(PassWalk& walk) {
  if (walk.small) return;
  g_TextureManager.StretchRect(targets[walk.source].index, targets[SmallPing].index);
  walk.next = SmallPing;
  walk.small = true;
  walk.toggle = 0;
}

void PostEffectRegistry::RunTechniquePass(const PostEffect& chain, int pass, const EffectHandle& effect,
                                          PassWalk& walk) {
  if (chain.passCount > 1) {
    if (pass < chain.passCount - 1) {
      RenderInto(walk.next, walk.small);
    } else if (walk.pushed) {
      ReturnToScreen(walk);
    }
  }
  WriteQuad(walk.small, PassQuadDepth);
  g_EffectManager.SetFloat(effect, "fTexelSizeX", walk.texelX);
  g_EffectManager.SetFloat(effect, "fTexelSizeY", walk.texelY);
  DrawTechnique(effect, chain.passes[pass], walk.source);
  walk.source = walk.next;
  if (walk.toggle == 1) {
    walk.next = walk.small ? SmallPing : FullPing;
  } else {
    walk.next = walk.small ? SmallPong : FullPong;
  }
  walk.toggle = 1 - walk.toggle;
  walk.texelX = 1.0f / WidthOf(walk.small);
  walk.texelY = 1.0f / HeightOf(walk.small);
}

void PostEffectRegistry::RenderInto(int target, bool small) {
  g_TextureManager.SetRenderTarget(targets[target], depthSurface, 0);
  g_RenderDevice.SetViewport(0, 0, WidthOf(small), HeightOf(small));
}

void PostEffectRegistry::ReturnToScreen(PassWalk& walk) {
  g_TextureManager.PopRenderTarget();
  g_RenderDevice.SetViewport(savedViewport.x, savedViewport.y, savedViewport.width, savedViewport.height);
  walk.pushed = false;
}

// Texture coordinates run half a texel (a whole one at small size) past the
// edge, which lines the source's texel centres up with the target's pixels.
void PostEffectRegistry::WriteQuad(bool small, float z) {
  float right = small ? 1.0f + 1.0f / SmallWidth : 1.0f + 0.5f / FullWidth;
  float bottom = small ? 1.0f + 1.0f / SmallHeight : 1.0f + 0.5f / FullHeight;
  g_BufferManager.WriteScreenQuad(screenQuad, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, right, bottom, z);
}

void PostEffectRegistry::DrawTechnique(const EffectHandle& effect, const char* technique, int source) {
  g_EffectManager.Begin(effect, technique);
  while (g_EffectManager.BeginPass(effect)) {
    g_TextureManager.SetTexture(0, targets[source]);
    if (captureEnabled) g_TextureManager.SetTexture(1, targets[CaptureTarget]);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
}
