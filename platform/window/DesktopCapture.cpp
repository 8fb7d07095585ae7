/*
 * Copies the X root window into 0x00RRGGBB pixels. ReadRootWindowPixels opens its own connection,
 * installs an error handler that only sets g_captureFailed, and lets ReadImage clip the size and
 * fetch the image. ConvertImage then copies whole rows when the layout already fits, or else takes
 * each pixel apart with one Channel per colour. The flag is process-wide, as is Xlib's error
 * handler, so two captures must not run at once.
 */
#include "platform/window/DesktopCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace {

bool g_captureFailed = false;

int RecordCaptureError(Display*, XErrorEvent*) {
  g_captureFailed = true;
  return 0;
}

// The bit position and width of one colour mask.
struct Channel {
  // The parameter hides the member of the same name: the loops use up the parameter while the
  // member keeps the full mask for Eight. Mask 0xF800 gives shift 11 and bits 5. Testing for zero
  // first keeps an empty mask from looping forever.
  explicit Channel(unsigned long mask) : mask(mask) {
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    while (mask & 1) {
      mask >>= 1;
      ++bits;
    }
  }
  // Scales a channel to 0..255. Wide ones drop low bits: 10-bit 1023 >> 2 is 255. Narrow ones are
  // stretched so that full stays full: 5-bit 31 gives 255 and 16 gives 16 * 255 / 31 = 131. Zero
  // bits return early, which also avoids dividing by zero.
  uint32_t Eight(unsigned long pixel) const {
    if (bits == 0) return 0;
    uint32_t value = static_cast<uint32_t>((pixel & mask) >> shift);
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
  }
  unsigned long mask;
  int shift = 0;
  int bits = 0;
};

bool HostIsLittleEndian() {
  const uint16_t one = 1;
  uint8_t first = 0;
  memcpy(&first, &one, 1);
  return first == 1;
}

// The common screen: 32-bit pixels in this machine's byte order, 8 bits a
// channel, red highest; its rows are taken as they are.
bool IsPlainXrgb(const XImage* image, const Visual* visual) {
  return image->bits_per_pixel == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF && (image->byte_order == LSBFirst) == HostIsLittleEndian();
}

void ConvertImage(XImage* image, const Visual* visual, std::vector<uint32_t>* pixels) {
  Channel red(visual->red_mask), green(visual->green_mask), blue(visual->blue_mask);
  pixels->resize(static_cast<size_t>(image->width) * image->height);
  if (IsPlainXrgb(image, visual)) {
    for (int y = 0; y < image->height; ++y) {
      uint32_t* row = &(*pixels)[static_cast<size_t>(y) * image->width];
      // Rows are copied one by one because bytes_per_line may include padding that the packed
      // result does not have.
      memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line,
             static_cast<size_t>(image->width) * 4);
      // The top byte of a 32-bit pixel is not part of any colour mask and may hold anything, so it
      // is cleared.
      for (int x = 0; x < image->width; ++x) row[x] &= 0xFFFFFF;
    }
    return;
  }
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // XGetPixel takes care of the image's byte order and pixel size, at the cost of a call per
      // pixel.
      unsigned long pixel = XGetPixel(image, x, y);
      (*pixels)[static_cast<size_t>(y) * image->width + x] =
          (red.Eight(pixel) << 16) | (green.Eight(pixel) << 8) | blue.Eight(pixel);
    }
  }
}

bool ReadImage(Display* display, int maxWidth, int maxHeight, int* width, int* height,
               std::vector<uint32_t>* pixels) {
  int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
  int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
  // A limit only shrinks the picture: 800 on a 1920 wide screen gives 800, 4000 leaves 1920. Zero
  // or less means no limit.
  if (maxWidth > 0) w = std::min(w, maxWidth);
  if (maxHeight > 0) h = std::min(h, maxHeight);
  if (w <= 0 || h <= 0) return false;
  XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0, w, h, AllPlanes, ZPixmap);
  // Waits until the server has handled all requests, so an error has reached the handler before
  // the caller looks at the flag.
  XSync(display, False);
  if (!image) return false;
  ConvertImage(image, visual, pixels);
  XDestroyImage(image);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

bool ReadRootWindowPixels(int maxWidth, int maxHeight, int* width, int* height,
                          std::vector<uint32_t>* pixels) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // A failed request must not end the process (Xlib's default handler exits).
  g_captureFailed = false;
  XErrorHandler previous = XSetErrorHandler(RecordCaptureError);
  // The flag is read after ReadImage because && evaluates left to right; an error fails the
  // capture even if an image came back.
  bool read = ReadImage(display, maxWidth, maxHeight, width, height, pixels) && !g_captureFailed;
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return read;
}
