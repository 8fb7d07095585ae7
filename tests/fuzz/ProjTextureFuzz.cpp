// Arbitrary bytes as a ProjTexture's "GFX" properties, read as the scene
// reader reads its files (CR LF and lone CR as LF): loaded onto an ocean,
// saved and loaded again. The names stay within their fields, the saved
// element reads back, and saving what was read back writes the same text.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/ProjTexture.h"
#include "platform/system/System.h"
#include "scene/GfxTypeDesc.h"

namespace {

std::string TempPath() {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/projtexture-fuzz-" + std::to_string(getpid()) +
         ".xml";
}

template <size_t Size>
void CheckBounded(const char (&text)[Size]) {
  if (strnlen(text, Size) >= Size) abort();
}

std::string Save(ProjTexture* projection) {
  static const std::string path = TempPath();
  {
    TextFileWriter writer;
    if (!writer.Open(path.c_str())) abort();
    writer.WriteIndented(0, "<Properties>\n");
    projection->Save(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) abort();
  return bytes;
}

ProjTexture* LoadFrom(Ocean* ocean, const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
    } else if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
      text += '\n';
    }
  }
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  ProjTexture* projection = static_cast<ProjTexture*>(ProjTexture::Descriptor()->Create());
  projection->AttachTo(ocean);
  if (document.RootElement()) projection->Load(document.RootElement());
  CheckBounded(projection->first_layer_name);
  CheckBounded(projection->first_layer_path);
  CheckBounded(projection->second_layer_name);
  CheckBounded(projection->second_layer_path);
  return projection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pictures come from the (absent) archive: no file named by the input is opened.
  g_TextureManager.SetPacked(true);
  static Ocean* ocean = NewNode<Ocean>();
  ProjTexture* first = LoadFrom(ocean, std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = Save(first);
  TiXmlDocument check;
  check.Parse(saved.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (check.Error()) abort();
  ProjTexture* second = LoadFrom(ocean, saved);
  const std::string again = Save(second);
  ProjTexture* third = LoadFrom(ocean, again);
  if (Save(third) != again) abort();
  for (ProjTexture* projection : {first, second, third}) DestroyGfx(projection);
  return 0;
}
