// Lit, textured and blended geometry drawn and saved as a PNG, in the test's
// folder and, when TESSARY_SCREENSHOT_DIR is set, there too.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "DeviceTestSupport.h"

namespace {

using test::MeshVertex;

// Back buffer size, also used to index the read-back image and to write the PNG. DrawScene repeats
// it as literals, in the 4:3 projection ratio and the 320-wide band, so they change together.
const UINT kWidth = 320, kHeight = 240;

// Angles are in radians. The translation is applied last, so it sits unrotated in the fourth row
// and a model centred on the origin ends up at (0, 0, distance).
D3DMATRIX Rotation(float yaw, float pitch, float distance) {
  float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // Yaw about Y, then pitch about X, then moved away from the camera (row vectors).
  D3DMATRIX m = {};
  m._11 = cy;
  m._12 = sy * sp;
  m._13 = -sy * cp;
  m._22 = cp;
  m._23 = sp;
  m._31 = sy;
  m._32 = -cy * sp;
  m._33 = cy * cp;
  m._43 = distance;
  m._44 = 1.0f;
  return m;
}

// Appends one square centred on the tip of n and reaching one u and one v to each side, so its
// corners are n ± u ± v. The vertices are its own, not shared, which lets neighbouring faces keep
// different normals.
void AddFace(std::vector<MeshVertex>* vertices, std::vector<WORD>* indices, const float n[3],
             const float u[3], const float v[3]) {
  // Read before the corners are pushed, so the face's indices start at its first vertex. As a WORD
  // it can address at most 65536 vertices.
  WORD base = WORD(vertices->size());
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& c : corners) {
    MeshVertex vertex = {};
    vertex.x = n[0] + c[0] * u[0] + c[1] * v[0];
    vertex.y = n[1] + c[0] * u[1] + c[1] * v[1];
    vertex.z = n[2] + c[0] * u[2] + c[1] * v[2];
    vertex.nx = n[0], vertex.ny = n[1], vertex.nz = n[2];
    vertex.color = 0xFFFFFFFF;
    // Maps a corner's -1..1 to 0..1, so the whole texture covers each face once.
    vertex.u = (c[0] + 1.0f) * 0.5f;
    vertex.v = (c[1] + 1.0f) * 0.5f;
    vertices->push_back(vertex);
  }
  // Two triangles that share the edge between corners 1 and 2.
  for (WORD i : {0, 1, 2, 2, 1, 3}) indices->push_back(WORD(base + i));
}

// Edge length 2 around the origin: 6 faces give 24 vertices and 36 indices.
void Cube(std::vector<MeshVertex>* vertices, std::vector<WORD>* indices) {
  const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      float n[3], u[3], v[3];
      for (int k = 0; k < 3; ++k) {
        n[k] = axes[a][k] * sign;
        // Taking the next two axes cyclically gives u × v = +axis for both signs, so the two
        // opposite faces wind differently as seen from outside.
        u[k] = axes[(a + 1) % 3][k];
        v[k] = axes[(a + 2) % 3][k];
      }
      AddFace(vertices, indices, n, u, v);
    }
  }
}

void DrawScene(IDirect3DDevice9* device, IDirect3DTexture9* checker) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102040, 1.0f, 0);
  device->BeginScene();
  D3DMATRIX world = Rotation(0.6f, 0.45f, 4.0f), projection = test::Perspective(4.0f / 3.0f, 0.5f, 50.0f);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DMATERIAL9 material = {};
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
  D3DLIGHT9 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 0.95f, 0.8f, 1.0f};
  // The direction in which the light travels: right, down and away from the viewer.
  light.Direction = {0.5f, -0.6f, 0.8f};
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF303030);
  // The cube's faces don't share one winding, so culling either side would drop some of them.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTexture(0, checker);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  std::vector<MeshVertex> vertices;
  std::vector<WORD> indices;
  Cube(&vertices, &indices);
  device->SetFVF(test::kMeshFvf);
  device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(vertices.size()), UINT(indices.size() / 3),
                                 indices.data(), D3DFMT_INDEX16, vertices.data(), sizeof(MeshVertex));
  // A half-transparent band across the cube.
  device->SetTexture(0, nullptr);
  // Blends as source × alpha + target × (1 - alpha). With no texture bound, the alpha is taken
  // from the vertex colour, 0x80 or about half.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  // The band is an overlay: it must cover the cube whatever depth the cube left behind.
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Already in screen pixels, so the transforms don't apply. The strip runs top left, top right,
  // bottom left, bottom right, and the colour fades from the upper pair to the lower.
  test::ScreenVertex band[4] = {{0, 150, 0, 1, 0x80FF4020, 0, 0},
                                {320, 150, 0, 1, 0x80FF4020, 0, 0},
                                {0, 190, 0, 1, 0x8020A0FF, 0, 0},
                                {320, 190, 0, 1, 0x8020A0FF, 0, 0}};
  device->SetFVF(test::kScreenFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, band, sizeof(test::ScreenVertex));
  device->EndScene();
}

// Expects kWidth × kHeight pixels of 0xAARRGGBB without row padding; alpha is dropped and the
// bytes are stored as R, G, B.
void WritePng(const std::string& path, const std::vector<uint32_t>& image) {
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
    rgb[i * 3 + 0] = uint8_t(image[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(image[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(image[i]);
  }
  EXPECT_NE(stbi_write_png(path.c_str(), int(kWidth), int(kHeight), 3, rgb.data(), int(kWidth * 3)), 0)
      << path;
}

TEST(ScreenshotTest, LitTexturedBlendedSceneIsSaved) {
  // Set before Direct3D is created, since SDL reads it when its video starts; the 1 replaces a
  // value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  IDirect3DDevice9* device = test::CreateOffscreenDevice(d3d, kWidth, kHeight);
  ASSERT_NE(device, nullptr);
  uint32_t texels[64];
  // Row plus column decides the colour: texel 9 is row 1, column 1, an even sum, hence green.
  for (int i = 0; i < 64; ++i) texels[i] = ((i / 8 + i % 8) & 1) ? 0xFFF0F0F0 : 0xFF308030;
  IDirect3DTexture9* checker = test::MakeTexture(device, 8, 8, texels);
  DrawScene(device, checker);
  std::vector<uint32_t> image = test::PresentAndRead(device, kWidth, kHeight);

  uint32_t background = image[10 * kWidth + 10] & 0xFFFFFF;
  EXPECT_EQ(background, 0x102040u);
  // Near the middle and above the band, which starts at row 150. Lighting and filtering shape the
  // exact colour, so it only has to differ from the background.
  uint32_t cube = image[100 * kWidth + 160] & 0xFFFFFF;
  EXPECT_NE(cube, background);
  // Left of the cube, so the band lies over the clear colour. The pixel's centre is 2.5 of 40 rows
  // down, giving red 255 - 223 × 0.0625 = 241; blended with 16 at alpha 128/255 that is 129, or
  // 0x81.
  uint32_t band = image[152 * kWidth + 5] & 0xFFFFFF;
  EXPECT_TRUE(test::Near(band, 0x813337, 6)) << std::hex << band;

  WritePng("d3d9-scene.png", image);
  if (const char* folder = getenv("TESSARY_SCREENSHOT_DIR"))
    WritePng(std::string(folder) + "/d3d9-scene.png", image);
  checker->Release();
  device->Release();
  d3d->Release();
}

}  // namespace
