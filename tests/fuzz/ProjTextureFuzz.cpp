// Arbitrary bytes as a ProjTexture's "GFX" properties, read as the scene
// reader reads its files: loaded onto an ocean, saved and loaded again. The
// names stay within their fields, the saved element reads back, and saving
// what was read back writes the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/TextureManager.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/ProjTexture.h"
#include "scene/GfxTypeDesc.h"
#include "tests/fuzz/PropertiesRoundTrip.h"

namespace {

template <size_t Size>
void CheckBounded(const char (&text)[Size]) {
  if (strnlen(text, Size) >= Size) abort();
}

std::string Save(ProjTexture* projection) {
  return fuzz::SavedProperties("projtexture-fuzz-",
                               [projection](TextFileWriter& writer) { projection->Save(writer); });
}

ProjTexture* LoadFrom(Ocean* ocean, const std::string& bytes) {
  TiXmlDocument document;
  fuzz::ParseAsSceneText(bytes, &document);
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
  fuzz::ParseAsSceneText(saved, &check);
  if (check.Error()) abort();
  ProjTexture* second = LoadFrom(ocean, saved);
  const std::string again = Save(second);
  ProjTexture* third = LoadFrom(ocean, again);
  if (Save(third) != again) abort();
  for (ProjTexture* projection : {first, second, third}) DestroyGfx(projection);
  return 0;
}
