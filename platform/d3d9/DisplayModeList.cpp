/*
 * Builds a mode list by keeping the display's modes of one format, adding the common sizes,
 * sorting and removing repeats. Before and Same must compare the same three fields, or equal modes
 * might not end up side by side. Format is left out of both because Build admits a single one.
 */
#include "platform/d3d9/DisplayModeList.h"

#include <algorithm>
#include <tuple>

namespace {

struct Size {
  UINT width, height;
};
const Size kCommonSizes[] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864}, {1280, 720},
                             {1280, 800},  {1280, 1024}, {1366, 768},  {1440, 900}, {1600, 900},
                             {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}};
const UINT kCommonRefreshRate = 60;

bool Before(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  return std::tie(a.Width, a.Height, a.RefreshRate) < std::tie(b.Width, b.Height, b.RefreshRate);
}

bool Same(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate;
}

}  // namespace

std::vector<D3DDISPLAYMODE> DisplayModeList::Build(const std::vector<D3DDISPLAYMODE>& displayModes,
                                                   D3DFORMAT format) {
  std::vector<D3DDISPLAYMODE> modes;
  for (const D3DDISPLAYMODE& mode : displayModes) {
    if (mode.Format == format) modes.push_back(mode);
  }
  for (const Size& size : kCommonSizes)
    modes.push_back({size.width, size.height, kCommonRefreshRate, format});
  std::sort(modes.begin(), modes.end(), Before);
  // std::unique removes only neighbours, hence the sort first. 1024x768 at 60 Hz from both sources
  // is kept once; at 75 Hz it stays separate.
  modes.erase(std::unique(modes.begin(), modes.end(), Same), modes.end());
  return modes;
}
