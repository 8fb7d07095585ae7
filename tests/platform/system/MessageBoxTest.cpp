/*
 * Checks the two ways a message box is answered without a window: by the test recorder while one
 * exists, and by standard error when no display is set.
 */
#include <gtest/gtest.h>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

TEST(MessageBox, RecorderTakesTheBoxAndAnswers) {
  // IDCANCEL is no answer an MB_OK box offers, so getting it proves the recorder replied.
  test::MessageBoxLog log(IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "Warning", "Cant create log  file", MB_OK), IDCANCEL);
  ASSERT_EQ(log.Boxes().size(), 1u);
  EXPECT_EQ(log.Boxes()[0].text, "Warning");
  EXPECT_EQ(log.Boxes()[0].caption, "Cant create log  file");
}

TEST(MessageBox, WithoutDisplayWritesStandardError) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Could not find any compatible Direct3D\ndevices.", "Error!", MB_ICONERROR),
            IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error!: Could not find any compatible Direct3D\ndevices.\n");
}
