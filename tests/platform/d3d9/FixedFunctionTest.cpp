// The fixed-function pipeline gives Direct3D 9's colours: texture stages,
// blending, alpha test, fog and lighting, each case from the default state.
#include <cstdint>

#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;

// SetRenderState takes a DWORD, and float states expect the float's bit pattern in it, not a
// converted integer: 1.0f becomes 0x3F800000.
DWORD F(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// kScreen quads carry finished screen positions and bypass transforms and lighting. kFacing quads
// go through both, which the lighting, fog and clip plane cases need.
enum Geometry { kScreen, kFacing };

// The setup runs on a fresh device. The background is the clear colour, which shows through where
// a draw is rejected or blended, and expected holds only red, green and blue.
struct Case {
  const char* name;
  void (*setup)(IDirect3DDevice9* device);
  Geometry geometry;
  D3DCOLOR vertexColor;
  D3DCOLOR background;
  uint32_t expected;
};

void Nothing(IDirect3DDevice9*) {}

// By default stage 0 takes its alpha from the texture, and with none bound that is opaque. This
// routes the vertex alpha through instead, so that blending and the alpha test can see it.
void AlphaFromDiffuse(IDirect3DDevice9* d) {
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

void SourceAlphaBlend(IDirect3DDevice9* d) {
  AlphaFromDiffuse(d);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void AdditiveBlend(IDirect3DDevice9* d) {
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

// The test is strictly greater. A vertex alpha of 0x40 fails against reference 0x80, leaving the
// background, and passes against 0x30.
void AlphaTest(IDirect3DDevice9* d, DWORD reference) {
  AlphaFromDiffuse(d);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  d->SetRenderState(D3DRS_ALPHAREF, reference);
}

void SelectFactor(IDirect3DDevice9* d) {
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF10E0A0);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
}

// The helper shapes' stage set-up: texture factor times diffuse.
void ModulateFactor(IDirect3DDevice9* d) {
  // 0x80 acts as roughly one half, so a vertex colour of FF8000 comes out as 804000.
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF808080);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

void AddFactorInSecondStage(IDirect3DDevice9* d) {
  d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF102030);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Stage 0 hands the diffuse colour on unchanged, and stage 1 reads it as CURRENT. 204060 plus
  // 102030 gives 306090.
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
}

void ComplementDiffuse(IDirect3DDevice9* d) {
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  // The complement is 255 minus each channel, so 20, 40 and 60 in hex become DF, BF and 9F.
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_COMPLEMENT);
}

// The quad stands at distance 10. Linear fog keeps (20 - 10) / 20, half of the white, and
// exponential fog keeps e^(-0.1 * 10), about 0.368 or 0x5E. Both need fog measured by that
// distance and not by the depth value, which is about 0.909 there.
void UnlitFog(IDirect3DDevice9* d, DWORD tableMode, DWORD vertexMode) {
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_FOGENABLE, TRUE);
  d->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000);
  d->SetRenderState(D3DRS_FOGTABLEMODE, tableMode);
  d->SetRenderState(D3DRS_FOGVERTEXMODE, vertexMode);
  d->SetRenderState(D3DRS_FOGSTART, F(0.0f));
  d->SetRenderState(D3DRS_FOGEND, F(20.0f));
  d->SetRenderState(D3DRS_FOGDENSITY, F(0.1f));
}

void WhiteMaterial(IDirect3DDevice9* d) {
  D3DMATERIAL9 material = {};
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  d->SetMaterial(&material);
  // Makes lighting take its colours from the material instead of the vertices. With no light and
  // no ambient, the white vertices therefore come out black.
  d->SetRenderState(D3DRS_COLORVERTEX, FALSE);
}

// The light shines along +z onto normals that point along -z, so the diffuse factor is 1 for a
// directional light and very nearly 1 for a point light. A directional light ignores position,
// range and attenuation.
void Light(IDirect3DDevice9* d, D3DLIGHTTYPE type, D3DCOLORVALUE color, float range, float attenuation1) {
  D3DLIGHT9 light = {};
  light.Type = type;
  light.Diffuse = color;
  // Far behind the camera, so every vertex of the facing quad is lit alike.
  light.Position = {0.0f, 0.0f, -990.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  light.Range = range;
  light.Attenuation0 = 1.0f;
  light.Attenuation1 = attenuation1;
  d->SetLight(0, &light);
  d->LightEnable(0, TRUE);
}

const Case kCases[] = {
    {"unbound stage reads white", Nothing, kScreen, 0xFF336699, 0xFF000000, 0x336699},
    {"source alpha blend", SourceAlphaBlend, kScreen, 0x80FF0000, 0xFF0000FF, 0x80007F},
    {"default alpha is the unbound texture's",
     [](IDirect3DDevice9* d) {
       // Vertex alpha is 0x80 here too, but without AlphaFromDiffuse the blend uses the texture's
       // opaque alpha and the red covers the background completely.
       d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
       d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
       d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
     },
     kScreen, 0x80FF0000, 0xFF0000FF, 0xFF0000},
    {"additive blend", AdditiveBlend, kScreen, 0xFF404040, 0xFF202020, 0x606060},
    {"alpha test rejects", [](IDirect3DDevice9* d) { AlphaTest(d, 0x80); }, kScreen, 0x40FFFFFF, 0xFF000080,
     0x000080},
    {"alpha test passes", [](IDirect3DDevice9* d) { AlphaTest(d, 0x30); }, kScreen, 0x40FFFFFF, 0xFF000080,
     0xFFFFFF},
    {"select texture factor", SelectFactor, kScreen, 0xFFFFFFFF, 0xFF000000, 0x10E0A0},
    {"modulate texture factor and diffuse", ModulateFactor, kScreen, 0xFFFF8000, 0xFF000000, 0x804000},
    {"add texture factor in stage 1", AddFactorInSecondStage, kScreen, 0xFF204060, 0xFF000000, 0x306090},
    {"complemented argument", ComplementDiffuse, kScreen, 0xFF204060, 0xFF000000, 0xDFBF9F},
    {"linear vertex fog", [](IDirect3DDevice9* d) { UnlitFog(d, D3DFOG_NONE, D3DFOG_LINEAR); }, kFacing,
     0xFFFFFFFF, 0xFF0000FF, 0x808080},
    {"linear table fog", [](IDirect3DDevice9* d) { UnlitFog(d, D3DFOG_LINEAR, D3DFOG_NONE); }, kFacing,
     0xFFFFFFFF, 0xFF0000FF, 0x808080},
    {"exponential table fog", [](IDirect3DDevice9* d) { UnlitFog(d, D3DFOG_EXP, D3DFOG_NONE); }, kFacing,
     0xFFFFFFFF, 0xFF0000FF, 0x5E5E5E},
    {"lighting without lights is black", WhiteMaterial, kFacing, 0xFFFFFFFF, 0xFF0000FF, 0x000000},
    {"global ambient times material ambient",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       d->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
     },
     kFacing, 0xFFFFFFFF, 0xFF0000FF, 0x404040},
    {"directional light",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       Light(d, D3DLIGHT_DIRECTIONAL, {1.0f, 0.5f, 0.25f, 1.0f}, 0.0f, 0.0f);
     },
     kFacing, 0xFFFFFFFF, 0xFF0000FF, 0xFF8040},
    {"point light attenuation",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       // The quad at z 10 is 1000 away from the light, so attenuation is 1 / (1 + 0.001 * 1000),
       // one half of full white.
       Light(d, D3DLIGHT_POINT, {1.0f, 1.0f, 1.0f, 1.0f}, 2000.0f, 0.001f);
     },
     kFacing, 0xFFFFFFFF, 0xFF0000FF, 0x7F7F7F},
    {"point light out of range",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       // A range of 900 falls short of the distance of 1000, so the light contributes nothing.
       Light(d, D3DLIGHT_POINT, {1.0f, 1.0f, 1.0f, 1.0f}, 900.0f, 0.0f);
     },
     kFacing, 0xFFFFFFFF, 0xFF0000FF, 0x000000},
    {"specular added after the stages",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       D3DMATERIAL9 material;
       // Reads the material back so that its white diffuse and ambient survive when the specular
       // part is added.
       d->GetMaterial(&material);
       material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
       material.Power = 8.0f;
       d->SetMaterial(&material);
       d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
       // With the viewer at infinity the half vector is the same at each vertex and lines up with
       // the normal. The highlight is then 1 to the power 8, full strength, and the light's blue
       // is added to a black diffuse result.
       d->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
       D3DLIGHT9 light = {};
       light.Type = D3DLIGHT_DIRECTIONAL;
       light.Specular = {0.0f, 0.0f, 1.0f, 1.0f};
       light.Direction = {0.0f, 0.0f, 1.0f};
       d->SetLight(0, &light);
       d->LightEnable(0, TRUE);
     },
     kFacing, 0xFFFFFFFF, 0xFF000000, 0x0000FF},
    {"clip plane removes the quad",
     [](IDirect3DDevice9* d) {
       // The plane keeps points where 5 - z is not negative. The quad at z 10 gives -5 and is cut
       // away, leaving the blue background.
       const float plane[4] = {0.0f, 0.0f, -1.0f, 5.0f};
       d->SetClipPlane(0, plane);
       d->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
       d->SetRenderState(D3DRS_LIGHTING, FALSE);
     },
     kFacing, 0xFFFFFFFF, 0xFF0000FF, 0x0000FF},
    {"diffuse from the vertex colour",
     [](IDirect3DDevice9* d) {
       WhiteMaterial(d);
       // Switches vertex colours on again after WhiteMaterial, so the green vertices replace the
       // white material diffuse.
       d->SetRenderState(D3DRS_COLORVERTEX, TRUE);
       Light(d, D3DLIGHT_DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f);
     },
     kFacing, 0xFF00FF00, 0xFF0000FF, 0x00FF00},
};

TEST_F(DeviceTest, FixedFunctionColours) {
  for (const Case& c : kCases) {
    // A new device for each case brings back the default states, so no setup has to undo an
    // earlier one. TearDown releases the last of them.
    device_->Release();
    device_ = test::CreateOffscreenDevice(d3d_, kWidth, kHeight);
    ASSERT_NE(device_, nullptr);
    c.setup(device_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c.background, 1.0f, 0);
    device_->BeginScene();
    if (c.geometry == kScreen) {
      DrawScreenQuad(0.0f, 0.0f, float(kWidth), float(kHeight), c.vertexColor);
    } else {
      DrawFacingQuad(10.0f, c.vertexColor);
    }
    device_->EndScene();
    std::vector<uint32_t> image = PresentAndRead();
    uint32_t centre = At(image, kWidth / 2, kHeight / 2);
    // The tolerance of 3 per channel absorbs rounding differences in blending, fog and lighting.
    EXPECT_TRUE(test::Near(centre, c.expected, 3)) << c.name << ": got " << std::hex << (centre & 0xFFFFFF);
  }
}

// Presenting draws with programs of its own; a clip plane left enabled
// across frames still cuts the next frame's draws.
TEST_F(DeviceTest, ClipPlaneStaysInForceAcrossPresents) {
  const float plane[4] = {0.0f, 0.0f, -1.0f, 5.0f};
  device_->SetClipPlane(0, plane);
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // The first frame shows that the plane cuts at all. The second draws after a present without
  // setting the plane again, so white in the centre there would mean the present lost it.
  for (int frame = 0; frame < 2; ++frame) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    device_->BeginScene();
    DrawFacingQuad(10.0f, 0xFFFFFFFF);
    device_->EndScene();
    std::vector<uint32_t> image = PresentAndRead();
    EXPECT_TRUE(test::Near(At(image, kWidth / 2, kHeight / 2), 0xFF0000FF, 3)) << "frame " << frame;
  }
}

}  // namespace
