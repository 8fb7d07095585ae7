// The "video.ini" display settings file: seven "key=value" lines in a fixed
// order, replaced whole when written.
#include <cstdio>

#include "engine/render/RenderDevice.h"

namespace {

// Saves the display settings to a small text file and loads them back into videoSettings. Reading
// goes by position: each step consumes one line and matches it against one key, so writer and
// reader must keep the same keys in the same order. If the file cannot be opened, defaults are
// chosen and written out. Values that were read are checked against the selected adapter before
// they replace the current ones.
const char* const VideoIniName = "video.ini";
// A longer line would be read in pieces, each taking the place of one expected line.
const int LineLength = 256;

// Gives the number that ReadVideoIniLines maps back to a format; a format other than the two
// tested is written as 16.
int DepthBits(D3DFORMAT format) {
  if (format == D3DFMT_D32) return 32;
  if (format == D3DFMT_D24X8) return 24;
  return 16;
}

// Reads the next line and scans one value with the pattern; false when the
// file ends or the line does not match.
bool ScanLine(FILE* file, const char* pattern, int* value) {
  char line[LineLength];
  if (!fgets(line, sizeof(line), file)) return false;
  return sscanf(line, pattern, value) == 1;
}

}  // namespace

void RenderDevice::WriteVideoIni() const {
  FILE* file = OpenReplacementTextFile(VideoIniName);
  if (!file) return;
  fprintf(file, "FullScreen=%c\n", videoSettings.windowed ? '0' : '1');
  fprintf(file, "Width=%i\n", static_cast<int>(videoSettings.width));
  // The key's spelling must match the scan pattern in ReadVideoIniLines exactly, or the height
  // would no longer be read back.
  fprintf(file, "Heigth=%i\n", static_cast<int>(videoSettings.height));
  fprintf(file, "BitCount=%i\n", DisplayMode::BitCountOf(videoSettings.backBufferFormat));
  fprintf(file, "ZBuffer_Depth=%i\n", DepthBits(videoSettings.depthFormat));
  fprintf(file, "MultiSampleType=%i\n", static_cast<int>(videoSettings.multiSampleType));
  fprintf(file, "Brightness=%i\n", videoSettings.brightness);
  fclose(file);
}

void RenderDevice::SetDefaultVideoSettings() {
  videoSettings.windowed = 0;
  const AdapterInfo& info = SelectedAdapterInfo();
  if (info.SupportsMultiSample(0)) videoSettings.multiSampleType = D3DMULTISAMPLE_NONE;
  if (info.depthD24X8Supported) videoSettings.depthFormat = D3DFMT_D24X8;
  // The mode is set before the file is written, so that the file records the settings as they
  // stand afterwards.
  SetDisplayMode(1024, 768, 32, videoSettings.multiSampleType);
  WriteVideoIni();
}

void RenderDevice::ReadVideoIni() {
  FILE* file = OpenTextFile(VideoIniName, "r");
  if (!file) {
    SetDefaultVideoSettings();
    return;
  }
  ReadVideoIniLines(file);
  fclose(file);
}

void RenderDevice::ReadVideoIniLines(FILE* file) {
  int fullScreen = 1;
  int width = static_cast<int>(videoSettings.width);
  int height = static_cast<int>(videoSettings.height);
  int bitCount = videoSettings.bitCount;
  int depthBits = 0;
  // The starting values decide what a missing or unmatched line means: the current size and bit
  // count are kept, and a depth of 0 matches none of the formats below.
  int multiSampleType = -1;
  ScanLine(file, "FullScreen=%i", &fullScreen);
  // If this line held "Heigth=600", the scan would fail, the width would stay as it was and the
  // line would still be used up.
  ScanLine(file, "Width=%d", &width);
  ScanLine(file, "Heigth=%d", &height);
  ScanLine(file, "BitCount=%d", &bitCount);
  ScanLine(file, "ZBuffer_Depth=%d", &depthBits);
  ScanLine(file, "MultiSampleType=%d", &multiSampleType);
  ScanLine(file, "Brightness=%i", &videoSettings.brightness);

  // A value other than 0 or 1 leaves the current window mode alone.
  if (fullScreen == 1) videoSettings.windowed = 0;
  if (fullScreen == 0) videoSettings.windowed = 1;
  const AdapterInfo& info = SelectedAdapterInfo();
  if (info.SupportsMultiSample(multiSampleType)) {
    videoSettings.multiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(multiSampleType);
  }
  if (depthBits == 16 && info.depthD16Supported) videoSettings.depthFormat = D3DFMT_D16;
  if (depthBits == 24 && info.depthD24X8Supported) videoSettings.depthFormat = D3DFMT_D24X8;
  if (depthBits == 32 && info.depthD32Supported) videoSettings.depthFormat = D3DFMT_D32;
  if (!videoSettings.windowed) {
    SetDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bitCount, -1);
    return;
  }
  // A window needs a positive size; anything else keeps the current one.
  if (width > 0 && height > 0) {
    videoSettings.width = static_cast<uint32_t>(width);
    videoSettings.height = static_cast<uint32_t>(height);
  }
  // Windowed mode uses fixed formats, which replace the depth format picked from the file just
  // above.
  videoSettings.bitCount = 32;
  videoSettings.backBufferFormat = D3DFMT_A8R8G8B8;
  videoSettings.depthFormat = D3DFMT_D24X8;
}
