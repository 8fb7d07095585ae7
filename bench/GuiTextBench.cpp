// 4,000 glyphs a frame (50 lines of 80) through the GUI font's clipped draw,
// beside the same quads batched straight through the buffer manager, on a
// 1024 x 768 offscreen device with the shipped font. Prints the ratio of
// the frame times as the median of interleaved pairs.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiSkin.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const int kLines = 50;
const int kGlyphsPerLine = 80;
// Sizes are fractions of the screen height: 14 of 768 pixels per line. The last line starts at 49
// * 14 = 686 pixels, so all fifty stay on the screen.
const float kLineHeight = 14.0f / 768.0f;

// Position and size are fractions of the viewport, the form AddQuadToBatch is given; the last four
// are the texture coordinates of two opposite corners.
struct GlyphQuad {
  float x, y, w, h, u1, v1, u2, v2;
};

// FontFrame draws from lines and BatchFrame from quads. CaptureQuads derives the second from the
// first, so both frames show the same glyphs.
struct Bench {
  GuiSkin skin;
  std::vector<std::string> lines;
  std::vector<GlyphQuad> quads;
};

Bench* g_bench = nullptr;

bool Prepare(Bench& bench) {
  // The skin's path below is relative to this folder, so the change of folder has to come first.
  if (chdir(TESSARY_LOOSE_DATA_FOLDER) != 0 || !test::StartEngineDevice(1024, 768) ||
      !test::PresentImmediately())
    return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  if (!bench.skin.Load("Data/GUI/Skin.xml") || bench.skin.font.texture.index < 0) return false;
  const std::string words =
      "Tessary draws its editor with a skinned GUI of its own: widgets, rollouts, lists. ";
  for (int line = 0; line < kLines; ++line) {
    std::string text;
    for (int i = 0; i < kGlyphsPerLine; ++i) text += words[(line * 7 + i) % words.size()];
    bench.lines.push_back(text);
  }
  return true;
}

// Shared by the font's frame, the capture and the batched frame, so clearing and blending cost the
// same on both sides of the ratio.
void BeginFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void EndFrame() {
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  // Waits for the drawing to complete, so that it falls inside the timed frame.
  glFinish();
}

void FontFrame(Bench& bench) {
  BeginFrame();
  BitmapFont& font = bench.skin.font;
  for (int line = 0; line < kLines; ++line) {
    font.DrawTextClipped(bench.lines[line].c_str(), 0.0f, 0.0f, 1.0f, 1.0f, 0.01f, line * kLineHeight,
                         16.0f / 768.0f, 0xFFFFFFFF, false, 0.75f);
  }
  EndFrame();
}

// The quads the font wrote for each line, read back once from its buffer.
void CaptureQuads(Bench& bench) {
  BitmapFont& font = bench.skin.font;
  ViewportRect viewport = g_RenderDevice.GetViewport();
  BeginFrame();
  // Each line is read back straight after its own draw, because the next line goes through the
  // same glyph buffer.
  for (int line = 0; line < kLines; ++line) {
    font.DrawTextClipped(bench.lines[line].c_str(), 0.0f, 0.0f, 1.0f, 1.0f, 0.01f, line * kLineHeight,
                         16.0f / 768.0f, 0xFFFFFFFF, false, 0.75f);
    const ScreenVertex* v =
        static_cast<const ScreenVertex*>(g_BufferManager.LockVertexBuffer(font.glyphBuffer));
    // This relies on the font writing six vertices for every character, spaces included, from the
    // start of the buffer, and on a line of 80 fitting into one batch.
    for (int i = 0; i < kGlyphsPerLine; ++i) {
      // Vertices 1 and 2 of the six are opposite corners, enough to rebuild the rectangle. Glyph
      // 3, for example, is read from vertices 19 and 20.
      const ScreenVertex& topLeft = v[i * 6 + 1];
      const ScreenVertex& bottomRight = v[i * 6 + 2];
      // The buffer holds pixels, so dividing by the viewport turns them back into fractions: x =
      // 512 on a width of 1024 becomes 0.5.
      bench.quads.push_back(GlyphQuad{topLeft.x / viewport.width, topLeft.y / viewport.height,
                                      (bottomRight.x - topLeft.x) / viewport.width,
                                      (bottomRight.y - topLeft.y) / viewport.height, topLeft.u, topLeft.v,
                                      bottomRight.u, bottomRight.v});
    }
    g_BufferManager.UnlockVertexBuffer(font.glyphBuffer);
  }
  EndFrame();
}

// Texture and buffer are bound once for the whole frame, and the quads cross line boundaries to
// fill each batch. This is the cheap way of drawing that the font is measured against.
void BatchFrame(Bench& bench) {
  BeginFrame();
  BitmapFont& font = bench.skin.font;
  g_TextureManager.SetTexture(0, font.texture);
  g_BufferManager.SetVertexBuffer(0, font.glyphBuffer);
  size_t drawn = 0;
  while (drawn < bench.quads.size()) {
    // The last batch takes only what is left. With no quads the loop does not run and the frame is
    // just cleared.
    size_t count = std::min<size_t>(BitmapFont::BatchGlyphs, bench.quads.size() - drawn);
    g_BufferManager.BeginQuadBatch(font.glyphBuffer);
    for (size_t i = drawn; i < drawn + count; ++i) {
      const GlyphQuad& q = bench.quads[i];
      g_BufferManager.AddQuadToBatch(q.x, q.y, q.w, q.h, 0xFFFFFFFF, q.u1, q.v1, q.u2, q.v2, 0.75f);
    }
    g_BufferManager.EndQuadBatch();
    // Each quad is two triangles, so the primitive count is twice the number of quads. The batch
    // is ended first so that its vertices are complete before they are drawn.
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count * 2));
    drawn += count;
  }
  EndFrame();
}

void GuiFontText(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or font");
  for (auto _ : state) FontFrame(*g_bench);
}

void BatchedQuadsBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or font");
  for (auto _ : state) BatchFrame(*g_bench);
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (Prepare(bench)) {
    g_bench = &bench;
    // Must run before the pairs, since BatchFrame draws only what was captured here. It needs the
    // device and the font, hence the place inside the success branch.
    CaptureQuads(bench);
  }
  RatioReporter ratios;
  ratios.AddPair("4,000 glyphs through DrawTextClipped beside the same quads batched (target at most 1.5x)",
                 {"GuiFontText", GuiFontText}, {"BatchedQuadsBaseline", BatchedQuadsBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  ratios.RunPairs(&argc, argv);
  test::StopEngineDevice();
  return 0;
}
