#include <gtest/gtest.h>

#include "platform/d3d9/D3DTypes.h"

// Failure codes must read as failures, whatever the width of long.
TEST(D3DTypes, FailureCodesAreNegative) {
  const HRESULT failures[] = {E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, E_NOTIMPL, D3DERR_INVALIDCALL, D3DERR_DEVICELOST};
  for (HRESULT code : failures) {
    EXPECT_TRUE(FAILED(code)) << std::hex << code;
    EXPECT_FALSE(SUCCEEDED(code)) << std::hex << code;
  }
  EXPECT_TRUE(SUCCEEDED(S_OK));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_EQ(static_cast<uint32_t>(E_FAIL), 0x80004005u);
  EXPECT_EQ(sizeof(HRESULT), 4u);
}
