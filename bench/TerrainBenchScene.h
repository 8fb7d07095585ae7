// The terrain the terrain draw benchmarks share: a 256 x 256-cell grid of
// up to four layers in patches of 16 x 16 points over gentle hills, lit by
// an ambient and two directional lights and fogged, on a device of 640 x 480
// (offscreen unless asked otherwise) in a temporary working folder with the
// shipped effects compiled.
#pragma once

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "tests/support/device/EngineDevice.h"
#include "tools/hudtextures/Canvas.h"

namespace bench {

// Sets up a device, effects, a layered terrain and lights, then draws whole frames of them for a
// benchmark. Prepare must succeed before DrawFrame is called, since it creates the terrain that is
// drawn. It also makes a temporary folder the working directory, and the relative paths used for
// effects and pictures depend on that. Release undoes the setup and copes with a Prepare that
// stopped early; extensions that a caller attached to the terrain are the caller's to destroy
// first.
struct TerrainBenchScene {
  static constexpr UINT Width = 640, Height = 480;
  // One more than the 256 cells a side, which with a Size of 256 makes each cell 1 x 1.
  static constexpr int Points = 257;
  static constexpr float Size = 256.0f;

  // Stays within -13 and 13, the sum of both amplitudes; at the origin it is 0 + 5 = 5.
  static float HeightAt(float x, float z) { return std::sin(x * 0.05f) * 8.0f + std::cos(z * 0.07f) * 5.0f; }

  // Stays empty until the device has started; Release removes a folder only when this is set.
  std::string folder;
  Terrain* terrain = nullptr;
  std::vector<SceneNode*> lights;

  // The device, the effects named (from data/Data/Shaders) and the terrain
  // with its layers in patches; false when any of them is missing.
  bool Prepare(std::initializer_list<const char*> effects, int layerCount = 4,
               test::VideoDriver driver = test::VideoDriver::Offscreen) {
    // A writable array, because mkdtemp puts the final name in place of the X's. The conditions
    // run left to right, so the working folder is changed before the device starts.
    char made[] = "/tmp/terrainbenchXXXXXX";
    if (!mkdtemp(made) || chdir(made) != 0 || !StartDevice(driver)) return false;
    folder = made;
    const std::string shaders = folder + "/Data/Shaders/";
    CreateFolders(shaders);
    for (const char* effect : effects) {
      std::string source;
      // The working folder has already changed here, so a relative TESSARY_DATA_FOLDER would be
      // looked up inside the temporary one.
      if (!ReadWholeFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/" + effect + ".fx", &source))
        return false;
      ReplaceFileAtomically(shaders + effect + ".fx", source);
    }
    g_EffectManager.CompileFolder("Data\\Shaders");
    // Each effect is looked up by name after compiling, so one that is absent from the manager
    // fails here and not in the middle of a draw.
    for (const char* effect : effects)
      if (g_EffectManager.Find(effect).index < 0) return false;
    MakeTerrain(layerCount);
    MakeLights();
    return true;
  }

  // The terrain drawn, then the frame ended by present and a GL finish.
  void DrawFrame(void (*dressing)() = nullptr) {
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_RenderDevice.BeginScene();
    terrain->Render(0.0f, 0);
    // Runs after the terrain and inside the same BeginScene and EndScene pair, so the extra
    // drawing counts towards the same frame.
    if (dressing) dressing();
    EndFrame();
  }

  // Static so that a baseline with its own drawing can end its frame the same way. glFinish waits
  // until the GL commands are complete; without it a frame could be timed while its work was still
  // queued.
  static void EndFrame() {
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    glFinish();
  }

  void Release() {
    if (terrain) DestroyNode(terrain);
    for (SceneNode* light : lights) DestroyNode(light);
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    // The entries still hold pointers to the effects just released, so they are dropped at once.
    g_EffectManager.entries.clear();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

 private:
  bool StartDevice(test::VideoDriver driver) {
    if (!test::StartEngineDevice(Width, Height, driver) || !test::PresentImmediately()) return false;
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    D3DXVECTOR3 eye(0, 40, -150), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(60.0f, 0.5f, 1000.0f);
    return true;
  }

  // A 64 x 64 picture of one colour with a little grain, as a BMP.
  static void WritePicture(const std::string& path, int red, int green, int blue) {
    Canvas picture(64, 64);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        // One value from 0 to 31 is shared by the three channels, so the grain changes brightness
        // more than hue. With the colours used here the highest channel is 190 + 31 = 221, below
        // the clamp.
        const int grain = CrtRand() % 32;
        auto channel = [grain](int value) {
          return static_cast<unsigned char>(std::min(255, value + grain));
        };
        picture.Set(x, y, {channel(red), channel(green), channel(blue), 255});
      }
    }
    picture.SaveBmp(path);
  }

  void MakeTerrain(int layerCount) {
    const std::string pictures = folder + "/Data/Textures/Terra/";
    CreateFolders(pictures);
    WritePicture(pictures + "Black.bmp", 0, 0, 0);
    const char* names[] = {"Sand.bmp", "Grass.bmp", "Rock.bmp", "Earth.bmp"};
    const int colours[][3] = {{190, 170, 120}, {60, 110, 40}, {110, 106, 100}, {110, 80, 50}};
    for (int i = 0; i < 4; ++i)
      WritePicture(pictures + names[i], colours[i][0], colours[i][1], colours[i][2]);
    g_ModelManager.quiet = true;
    terrain = static_cast<Terrain*>(Terrain::Descriptor()->Create());
    // Layer 0 is counted but not filled in here; the named pictures go to layers 1 onwards.
    // layerCount must be from 1 to 4, as there are four names and the patch formula below divides
    // by it.
    terrain->layerCount = 1 + layerCount;
    for (int i = 0; i < layerCount; ++i) {
      snprintf(terrain->layers[1 + i].TexName, sizeof terrain->layers[1 + i].TexName, "%s", names[i]);
      terrain->layers[1 + i].texture = g_TextureManager.Load(names[i], "Data/Textures/Terra/", true);
    }
    // Has to come before the loop, which reads each cell's x and z to work out its height.
    terrain->Resize(Size, Size, Points, Points);
    for (int r = 0; r < Points; ++r) {
      for (int c = 0; c < Points; ++c) {
        LandCell& cell = terrain->Cell(c, r);
        cell.Height = HeightAt(cell.x, cell.z);
        // Integer division gives the patch, and each patch row shifts the pattern by two layers.
        // With four layers, point c = 20, r = 40 is in patch 1, 2 and gets 1 + (1 + 4) % 4 = 2,
        // the grass picture.
        cell.TextIndex = 1 + ((c / 16) + 2 * (r / 16)) % layerCount;
      }
    }
    terrain->fgDistance = 300.0f;
    // Follows the loop so that the chunks are rebuilt with the final heights and layers.
    terrain->RebuildChunks();
    terrain->Update(0.0f, 0);
  }

  void MakeLights() {
    AmbientLight* ambient = static_cast<AmbientLight*>(AmbientLight::Descriptor()->Create());
    ambient->color = Color4(0.2f, 0.2f, 0.2f, 1.0f);
    lights.push_back(ambient);
    // Angles in radians about the X axis, roughly 149 and 206 degrees.
    for (float angle : {2.6f, 3.6f}) {
      DirectionLight* light = static_cast<DirectionLight*>(DirectionLight::Descriptor()->Create());
      D3DXMatrixRotationX(&light->rotation, angle);
      lights.push_back(light);
    }
  }
};

}  // namespace bench
