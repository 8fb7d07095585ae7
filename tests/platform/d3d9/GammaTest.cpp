// The gamma ramp changes the presented image only: the back buffer keeps
// the drawn values and the ramp reads back as set.
#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;

// The ramp is a table of 16-bit values per channel, indexed by the 8-bit colour that was drawn.
TEST_F(DeviceTest, GammaRampAppliesAtPresentOnly) {
  D3DGAMMARAMP original;
  device_->GetGammaRamp(0, &original);
  // Only the high byte is compared, so a last entry of 0xFF00 passes as well as 0xFFFF.
  EXPECT_EQ(original.red[255] >> 8, 255);
  D3DGAMMARAMP inverted;
  for (int i = 0; i < 256; ++i)
    inverted.red[i] = inverted.green[i] = inverted.blue[i] = WORD((255 - i) * 256);
  device_->SetGammaRamp(0, D3DSGR_CALIBRATE, &inverted);

  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  DrawScreenQuad(0.0f, 0.0f, 32.0f, float(kHeight), 0xFF402010);
  std::vector<uint32_t> presented = PresentAndRead();
  std::vector<uint32_t> backBuffer = ReadBackBuffer();
  // Entry i holds 255 - i in its high byte: 0x40 becomes 0xBF, 0x20 becomes 0xDF and 0x10 becomes
  // 0xEF. The black outside the quad turns white.
  EXPECT_EQ(At(presented, 8, 8) & 0xFFFFFF, 0xBFDFEFu);
  EXPECT_EQ(At(presented, 40, 8) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(backBuffer, 8, 8) & 0xFFFFFF, 0x402010u);
  EXPECT_EQ(At(backBuffer, 40, 8) & 0xFFFFFF, 0x000000u);

  D3DGAMMARAMP readBack;
  device_->GetGammaRamp(0, &readBack);
  EXPECT_EQ(memcmp(&readBack, &inverted, sizeof(readBack)), 0);

  D3DGAMMARAMP identity;
  for (int i = 0; i < 256; ++i) identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 256);
  device_->SetGammaRamp(0, D3DSGR_CALIBRATE, &identity);
  // Nothing is drawn again, so this also needs the back buffer to have survived the first present.
  presented = PresentAndRead();
  EXPECT_EQ(At(presented, 8, 8) & 0xFFFFFF, 0x402010u);
}

}  // namespace
