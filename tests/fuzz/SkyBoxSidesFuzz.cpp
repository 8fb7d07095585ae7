// Arbitrary bytes as a SkyBox node's scene XML: the sides are loaded, saved
// and loaded again, each text read as the scene reader reads its files.
// Every side name stays within its 260 characters, the saved file reads
// back, and saving what was read back writes the same file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/TextureManager.h"
#include "nodes/landscape/SkyBox.h"
#include "scene/NodeTypeDesc.h"
#include "tests/fuzz/PropertiesRoundTrip.h"

namespace {

std::string Save(SkyBox* sky) {
  return fuzz::SavedProperties("skybox-fuzz-",
                               [sky](TextFileWriter& writer) { sky->SaveProperties(writer); });
}

SkyBox* LoadFrom(const std::string& bytes) {
  TiXmlDocument document;
  fuzz::ParseAsSceneText(bytes, &document);
  SkyBox* sky = static_cast<SkyBox*>(SkyBox::Descriptor()->Create());
  if (document.RootElement()) sky->LoadProperties(document.RootElement());
  for (const SkyBox::SideRecord& side : sky->sides) {
    if (strnlen(side.fileName, SkyBox::SideNameSize) >= size_t(SkyBox::SideNameSize)) abort();
  }
  return sky;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Textures come from the (absent) archive: no file named by the input is opened.
  g_TextureManager.SetPacked(true);
  SkyBox* first = LoadFrom(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = Save(first);
  TiXmlDocument check;
  fuzz::ParseAsSceneText(saved, &check);
  if (check.Error()) abort();
  SkyBox* second = LoadFrom(saved);
  const std::string again = Save(second);
  SkyBox* third = LoadFrom(again);
  if (Save(third) != again) abort();
  for (SkyBox* sky : {first, second, third}) DestroyNode(sky);
  return 0;
}
