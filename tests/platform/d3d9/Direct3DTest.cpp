// The Direct3D object answers adapters, modes, caps and format checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3d9/D3D9.h"

namespace {

// Each test gets its own Direct3D object and no device, since the queries below are answered by
// the object alone.
class Direct3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
  }
  void TearDown() override { d3d_->Release(); }
  IDirect3D9* d3d_ = nullptr;
};

// D3D_SDK_VERSION is 32 for Direct3D 9, so 31 stands for a program built against another interface
// and must get no object.
TEST_F(Direct3DTest, OnlyTheSdkVersionCreates) { EXPECT_EQ(Direct3DCreate9(31), nullptr); }

TEST_F(Direct3DTest, AdapterHasDescriptionAndDesktopMode) {
  ASSERT_GE(d3d_->GetAdapterCount(), 1u);
  D3DADAPTER_IDENTIFIER9 identifier;
  ASSERT_EQ(d3d_->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  EXPECT_GT(strlen(identifier.Description), 0u);
  EXPECT_NE(std::string(identifier.Description), "NVIDIA PerfHUD");
  D3DDISPLAYMODE desktop;
  ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &desktop), D3D_OK);
  EXPECT_GT(desktop.Width, 0u);
  EXPECT_TRUE(desktop.Format == D3DFMT_X8R8G8B8 || desktop.Format == D3DFMT_R5G6B5);
  // Adapters are numbered from 0, so the count itself is the first index that must be refused.
  EXPECT_EQ(d3d_->GetAdapterIdentifier(d3d_->GetAdapterCount(), 0, &identifier), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DTest, ModesOfBothFormatsStartAt640x480InOrder) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    UINT count = d3d_->GetAdapterModeCount(0, format);
    // At least two modes are needed for the ordering check below to compare anything.
    ASSERT_GE(count, 2u);
    D3DDISPLAYMODE previous = {};
    for (UINT i = 0; i < count; ++i) {
      D3DDISPLAYMODE mode;
      ASSERT_EQ(d3d_->EnumAdapterModes(0, format, i, &mode), D3D_OK);
      EXPECT_EQ(mode.Format, format);
      if (i == 0) {
        EXPECT_EQ(mode.Width, 640u);
        EXPECT_EQ(mode.Height, 480u);
      } else {
        // Orders by width, then height, then refresh rate. 1280x1024 may follow 1280x720, but
        // 800x600 may not follow 1024x768. The comparison is strict, so a mode listed twice fails
        // as well.
        bool ascending = mode.Width > previous.Width ||
                         (mode.Width == previous.Width && mode.Height > previous.Height) ||
                         (mode.Width == previous.Width && mode.Height == previous.Height &&
                          mode.RefreshRate > previous.RefreshRate);
        EXPECT_TRUE(ascending) << mode.Width << "x" << mode.Height << " after " << previous.Width << "x"
                               << previous.Height;
      }
      previous = mode;
    }
    D3DDISPLAYMODE mode;
    // Asking for the index just past the last mode must fail, which is how a program that
    // enumerates without the count finds the end.
    EXPECT_EQ(d3d_->EnumAdapterModes(0, format, count, &mode), D3DERR_INVALIDCALL);
  }
  // A format with alpha is not a display format, so it has no modes.
  EXPECT_EQ(d3d_->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
}

TEST_F(Direct3DTest, CapsReportShaderModelTwoUnlessSwitchedOff) {
  D3DCAPS9 caps;
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // Version words carry the shader kind in their high half and major and minor numbers below it,
  // so versions of one kind compare as plain integers.
  EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(2, 0));
  EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_TLVERTEXSYSTEMMEMORY);
  EXPECT_NE(caps.MaxVertexBlendMatrices, 0u);
  EXPECT_GE(caps.MaxTextureWidth, 256u);
  D3D9ReportNoShaders(true);
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // The caps were filled in while the switch was on, so it can be turned back before they are
  // compared. The two limits differ: a vertex shader version of 1.1 would still satisfy the check,
  // whereas the pixel shader version must lie below 1.0.
  D3D9ReportNoShaders(false);
  EXPECT_LT(caps.VertexShaderVersion, D3DVS_VERSION(2, 0));
  EXPECT_LT(caps.PixelShaderVersion, D3DPS_VERSION(1, 0));
}

TEST_F(Direct3DTest, FormatChecks) {
  // One question to CheckDeviceFormat and whether the answer should be yes. The same format can
  // appear with both outcomes: A8R8G8B8 is accepted as a texture and as a render target texture
  // but refused as a depth buffer.
  struct Case {
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    bool supported;
  };
  const Case cases[] = {
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, true},
      {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, false},
      {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
      {0, D3DRTYPE_TEXTURE, D3DFMT_A1R5G5B5, true},
      {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, true},
      {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, false},
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT3, false},
      {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, false},
  };
  for (D3DFORMAT adapter : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (const Case& c : cases) {
      HRESULT result = d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, c.usage, c.type, c.format);
      // Compares success with the expected flag, so a refusal may carry whichever error code the
      // implementation chooses.
      EXPECT_EQ(result == D3D_OK, c.supported) << "format " << c.format << " usage " << c.usage;
    }
    EXPECT_EQ(d3d_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, adapter, adapter, D3DFMT_D24S8), D3D_OK);
    EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, adapter, adapter, FALSE), D3D_OK);
  }
  // The texture format is one the table accepts. The refusal must therefore come from the adapter
  // format, which has alpha and cannot be a display mode.
  EXPECT_NE(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
            D3D_OK);
}

TEST_F(Direct3DTest, OnlySingleSampleIsOffered) {
  DWORD quality = 0;
  EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE,
                                             &quality),
            D3D_OK);
  // Quality counts the available levels, so the single level of plain rendering is reported as 1.
  EXPECT_EQ(quality, 1u);
  // Covers the non-maskable type, 1, and the sample counts 2 to 16. The quality pointer is
  // optional and is left null here.
  for (DWORD type = 1; type <= 16; ++type) {
    EXPECT_NE(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, FALSE,
                                               D3DMULTISAMPLE_TYPE(type), nullptr),
              D3D_OK);
  }
}

}  // namespace
