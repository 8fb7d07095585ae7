// A GUI frame of 20 windows of one of each widget (over 500 widgets with
// the embedded scroll bars and the tab pages) drawn through the root, beside
// the same quads recorded once and drawn straight through the buffer
// manager, one draw per sprite and one per text as the GUI draws them, on a
// 1024 x 768 offscreen device with the shipped skin. Prints the ratio of
// the frame times as the median of interleaved pairs.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenVertex.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "tests/support/device/EngineDevice.h"
#include "tests/support/gui/AllWidgetsWindow.h"

namespace {

const int kWindows = 20;

// One draw the GUI made: a strip of one quad, or a list of glyph quads.
struct RecordedDraw {
  bool glyphs;
  TextureHandle texture;
  std::vector<ScreenVertex> vertices;
};

// The root's skin as it draws, noting the vertices of every draw it makes.
class RecordingSkin : public GuiSkin {
 public:
  void DrawSprite(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, SkinSprite sprite,
                  float z) override {
    Mark(quadBuffer, 4);
    GuiSkin::DrawSprite(clip, target, colour, sprite, z);
    Take(quadBuffer, 4, false, skinTexture);
  }
  void DrawImage(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, TextureHandle texture,
                 float z) override {
    Mark(quadBuffer, 4);
    GuiSkin::DrawImage(clip, target, colour, texture, z);
    Take(quadBuffer, 4, false, texture);
  }
  void DrawImageRegion(const GuiRect& clip, const GuiRect& target, D3DCOLOR topLeft, D3DCOLOR topRight,
                       D3DCOLOR bottomLeft, D3DCOLOR bottomRight, TextureHandle texture, float u1, float v1,
                       float u2, float v2, float z) override {
    Mark(quadBuffer, 4);
    GuiSkin::DrawImageRegion(clip, target, topLeft, topRight, bottomLeft, bottomRight, texture, u1, v1, u2,
                             v2, z);
    Take(quadBuffer, 4, false, texture);
  }
  void DrawText(const char* text, const GuiRect& clip, float x, float y, float size, D3DCOLOR colour,
                bool justify, float z) override {
    Mark(font.glyphBuffer, kGlyphVertices);
    GuiSkin::DrawText(text, clip, x, y, size, colour, justify, z);
    Take(font.glyphBuffer, kGlyphVertices, true, font.texture);
  }
  void DrawTextCentered(const char* text, const GuiRect& clip, const GuiRect& box, float size,
                        D3DCOLOR colour, float z) override {
    Mark(font.glyphBuffer, kGlyphVertices);
    GuiSkin::DrawTextCentered(text, clip, box, size, colour, z);
    Take(font.glyphBuffer, kGlyphVertices, true, font.texture);
  }

  std::vector<RecordedDraw> draws;

 private:
  static constexpr int kGlyphVertices = BitmapFont::BatchGlyphs * 6;
  static constexpr float kMark = -12345.0f;

  static void Mark(int buffer, int count) {
    std::vector<ScreenVertex> marks(count, ScreenVertex{kMark, kMark, 0.99f, 0.5f, 0, 0, 0});
    g_BufferManager.FillVertexBuffer(buffer, marks.data(),
                                     static_cast<UINT>(marks.size() * sizeof(ScreenVertex)));
  }
  // The vertices the draw wrote, up to the first untouched one.
  void Take(int buffer, int count, bool glyphs, const TextureHandle& texture) {
    const ScreenVertex* v = static_cast<const ScreenVertex*>(g_BufferManager.LockVertexBuffer(buffer));
    RecordedDraw draw{glyphs, texture, {}};
    for (int i = 0; i < count && v[i].x != kMark; ++i) draw.vertices.push_back(v[i]);
    g_BufferManager.UnlockVertexBuffer(buffer);
    if (!draw.vertices.empty()) draws.push_back(draw);
  }
};

struct Bench {
  GuiRoot root;
  RecordingSkin recorder;
};

Bench* g_bench = nullptr;

bool Prepare(Bench& bench) {
  if (chdir(TESSARY_LOOSE_DATA_FOLDER) != 0 || !test::StartEngineDevice(1024, 768) ||
      !test::PresentImmediately())
    return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  g_RenderDevice.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  bench.root.Init("Data/GUI/Skin.xml");
  if (!bench.recorder.Load("Data/GUI/Skin.xml") || bench.root.skin.skinTexture.index < 0) return false;
  char folder[] = "/tmp/guipanelbenchXXXXXX";
  if (!mkdtemp(folder)) return false;
  TextureHandle strip = test::LoadImageStrip(std::string(folder) + "/");
  std::filesystem::remove_all(folder);
  for (int i = 0; i < kWindows; ++i) {
    test::AddAllWidgetsWindow(bench.root, "w" + std::to_string(i) + ".", 10.0f + (i % 5) * 100.0f,
                              10.0f + (i / 5) * 60.0f, strip);
  }
  return true;
}

void BeginFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
}

void EndFrame() {
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void GuiFrame(Bench& bench) {
  BeginFrame();
  bench.root.Render();
  EndFrame();
}

// The frame's draws noted once, through the recording skin with the root's
// render states around them.
void Record(Bench& bench) {
  BeginFrame();
  bench.root.Render();
  bench.recorder.draws.clear();
  bench.root.RenderAll(&bench.recorder);
  EndFrame();
}

// The GUI's render states, then each recorded draw as the skin and the font
// make it: the texture, the buffer filled, one draw.
void RecordedFrame(Bench& bench) {
  BeginFrame();
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MAGFILTER})
    g_RenderDevice.SetSamplerState(0, filter, D3DTEXF_POINT);
  const GuiSkin& skin = bench.root.skin;
  for (const RecordedDraw& draw : bench.recorder.draws) {
    int buffer = draw.glyphs ? skin.font.glyphBuffer : skin.quadBuffer;
    g_TextureManager.SetTexture(0, draw.texture);
    g_BufferManager.SetVertexBuffer(0, buffer);
    g_BufferManager.FillVertexBuffer(buffer, draw.vertices.data(),
                                     static_cast<UINT>(draw.vertices.size() * sizeof(ScreenVertex)));
    if (draw.glyphs) {
      g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(draw.vertices.size() / 3));
    } else {
      g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
  }
  EndFrame();
}

void GuiPanels(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or skin");
  for (auto _ : state) GuiFrame(*g_bench);
}

void RecordedQuadsBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or skin");
  for (auto _ : state) RecordedFrame(*g_bench);
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (Prepare(bench)) {
    g_bench = &bench;
    Record(bench);
    printf("%zu draws a frame\n", bench.recorder.draws.size());
  }
  RatioReporter ratios;
  ratios.AddPair(
      "20 windows of every widget through the GUI beside the same draws recorded (target at most 2x)",
      {"GuiPanels", GuiPanels}, {"RecordedQuadsBaseline", RecordedQuadsBaseline},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  ratios.RunPairs(&argc, argv);
  g_TextureManager.ReleaseAll();
  test::StopEngineDevice();
  return 0;
}
