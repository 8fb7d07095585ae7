// Arbitrary bytes as a SkyBox node's scene XML: the sides are loaded, saved
// and loaded again, each text read as the scene reader reads its files (CR LF
// and lone CR as LF). Every side name stays within its 260 characters, the
// saved file reads back, and saving what was read back writes the same file.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/SkyBox.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"

namespace {

std::string TempPath() {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/skybox-fuzz-" + std::to_string(getpid()) +
         ".xml";
}

void CheckBounded(const SkyBox* sky) {
  for (const SkyBox::SideRecord& side : sky->sides) {
    if (strnlen(side.fileName, SkyBox::SideNameSize) >= size_t(SkyBox::SideNameSize)) abort();
  }
}

std::string Save(SkyBox* sky) {
  static const std::string path = TempPath();
  {
    TextFileWriter writer;
    if (!writer.Open(path.c_str())) abort();
    writer.WriteIndented(0, "<Properties>\n");
    sky->SaveProperties(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) abort();
  return bytes;
}

SkyBox* LoadFrom(const std::string& bytes) {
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
  SkyBox* sky = static_cast<SkyBox*>(SkyBox::Descriptor()->Create());
  const TiXmlElement* root = document.RootElement();
  if (root) sky->LoadProperties(root);
  CheckBounded(sky);
  return sky;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Textures come from the (absent) archive: no file named by the input is opened.
  g_TextureManager.SetPacked(true);
  SkyBox* first = LoadFrom(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = Save(first);
  TiXmlDocument check;
  check.Parse(saved.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (check.Error()) abort();
  SkyBox* second = LoadFrom(saved);
  const std::string again = Save(second);
  SkyBox* third = LoadFrom(again);
  if (Save(third) != again) abort();
  for (SkyBox* sky : {first, second, third}) DestroyNode(sky);
  return 0;
}
