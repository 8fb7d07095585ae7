/*
 * Draws tiny pictures through BeginPaint, StretchDIBits and EndPaint and checks the pixels that
 * reach a capturing paint target. The target's own address serves as the window handle, and
 * SetPaintTarget must link the two before painting begins. The captured pixels are read only after
 * EndPaint, and the link is removed before the target goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PaintTarget.h"

namespace {

class CapturedPaint : public PaintTarget {
 public:
  CapturedPaint(int width, int height) : width_(width), height_(height) {}
  bool ClientSize(int* width, int* height) const override {
    *width = width_;
    *height = height_;
    return true;
  }
  // The pixels are copied, so the frame can still be checked when the paint is over.
  void Present(const uint32_t* pixels, int width, int height) override {
    presented.assign(pixels, pixels + width * height);
  }
  std::vector<uint32_t> presented;

 private:
  int width_, height_;
};

// A 2 x 2 picture: red, green on the top row; blue, white below.
struct Picture {
  // Points into `header`'s storage. Moving a Picture keeps that valid, but a copy would still
  // point at the original's header.
  BITMAPINFO* info;
  std::vector<uint8_t> header;
  std::vector<uint8_t> bits;
};

Picture MakePicture(int bitCount, bool topDown) {
  Picture picture;
  picture.header.assign(sizeof(BITMAPINFOHEADER) + 4 * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(picture.header.data());
  info->bmiHeader =
      BITMAPINFOHEADER{40, 2, topDown ? -2 : 2, 1, static_cast<uint16_t>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
  const RGBQUAD palette[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  memcpy(info->bmiColors, palette, sizeof(palette));
  const int top[2] = {0, 1}, bottom[2] = {2, 3};
  // Rows are padded to whole 4-byte units: two 24-bit pixels give (48 + 31) / 32 * 4 = 8 bytes,
  // two 8-bit or 4-bit ones give 4.
  int stride = (2 * bitCount + 31) / 32 * 4;
  picture.bits.assign(stride * 2, 0);
  for (int row = 0; row < 2; ++row) {
    // The first stored row is the top one only in a top-down picture; bottom-up, row 0 takes the
    // blue and white pair.
    const int* indices = (row == 0) == topDown ? top : bottom;
    uint8_t* line = picture.bits.data() + row * stride;
    for (int x = 0; x < 2; ++x) {
      if (bitCount == 24) {
        // RGBQUAD starts with blue, green, red, the byte order of a 24-bit pixel.
        memcpy(line + x * 3, &palette[indices[x]], 3);
      } else if (bitCount == 8) {
        line[x] = indices[x];
      } else if (bitCount == 4) {
        // Both pixels share one byte, the left one in the high half: indices 2 and 3 make 0x23.
        line[0] |= indices[x] << (x == 0 ? 4 : 0);
      }
    }
  }
  picture.info = info;
  return picture;
}

TEST(StretchDibTest, PicturesOfEachDepthAndRowOrderLandUpright) {
  struct Case {
    int bitCount;
    bool topDown;
  } cases[] = {{24, false}, {24, true}, {8, false}, {8, true}, {4, false}};
  const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
  for (const Case& c : cases) {
    CapturedPaint target(4, 4);
    HWND window = &target;
    SetPaintTarget(window, &target);
    Picture picture = MakePicture(c.bitCount, c.topDown);
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window, &paint);
    ASSERT_NE(context, nullptr);
    // The result counts the source's rows, 2, not the four rows drawn.
    EXPECT_EQ(StretchDIBits(context, 0, 0, 4, 4, 0, 0, 2, 2, picture.bits.data(), picture.info,
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EndPaint(window, &paint);
    SetPaintTarget(window, nullptr);
    ASSERT_EQ(target.presented.size(), 16u);
    const uint32_t expected[4] = {red, green, blue, white};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Each source pixel fills a 2 x 2 block: x 3, y 1 looks up entry 0 * 2 + 1, green.
        EXPECT_EQ(target.presented[y * 4 + x], expected[(y / 2) * 2 + x / 2])
            << c.bitCount << (c.topDown ? " top-down " : " bottom-up ") << x << "," << y;
      }
    }
  }
}

TEST(StretchDibTest, DrawingIsClippedAndBadInputDrawsNothing) {
  CapturedPaint target(3, 3);
  HWND window = &target;
  SetPaintTarget(window, &target);
  Picture picture = MakePicture(24, true);
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window, &paint);
  // Of the 4 x 4 area at (2, 2) only one pixel lies inside the 3 x 3 target, at index 2 * 3 + 2 =
  // 8, yet the result is still both source rows.
  EXPECT_EQ(StretchDIBits(context, 2, 2, 4, 4, 0, 0, 2, 2, picture.bits.data(), picture.info, DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  // Anything but BI_RGB is refused. This call and the next aim at the whole target, so a pixel
  // drawn by mistake would show at index 0.
  picture.info->bmiHeader.biCompression = 1;
  EXPECT_EQ(StretchDIBits(context, 0, 0, 3, 3, 0, 0, 2, 2, picture.bits.data(), picture.info, DIB_RGB_COLORS,
                          SRCCOPY),
            0);
  EXPECT_EQ(StretchDIBits(context, 0, 0, 3, 3, 0, 0, 2, 2, nullptr, picture.info, DIB_RGB_COLORS, SRCCOPY),
            0);
  EndPaint(window, &paint);
  SetPaintTarget(window, nullptr);
  EXPECT_EQ(target.presented[8], 0xFFFF0000u);  // only the corner pixel was drawn
  EXPECT_EQ(target.presented[0], 0u);           // a dialog's area starts clear
}

}  // namespace
