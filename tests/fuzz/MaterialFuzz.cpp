// Reads arbitrary bytes as a material file and as a scene's material block,
// then writes the instance back out, as the engine does with outside files.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlFile.h"
#include "platform/system/System.h"

namespace {

// The material reader takes a path, so the input goes to a file of its own.
bool WriteInputFile(const uint8_t* data, size_t size, char* path, size_t pathSize) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  if (snprintf(path, pathSize, "%smtlXXXXXX", folder) >= static_cast<int>(pathSize)) return false;
  int fd = mkstemp(path);
  if (fd < 0) return false;
  bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (!written) unlink(path);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char path[MAX_PATH];
  if (!WriteInputFile(data, size, path, sizeof path)) return 0;
  EffectManager manager;
  manager.ReadMaterialFile(path, "Data\\Shaders\\EMD\\", "Fuzz", 1);
  MaterialInstance* instance = manager.CreateMaterialInstance("Fuzz");
  if (!instance) instance = new MaterialInstance(nullptr);

  std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument document;
  ParseXmlText(document, text.c_str(), "fuzz input");
  for (TiXmlElement* element = document.FirstChildElement(); element;
       element = element->NextSiblingElement()) {
    instance->ReadXml(element);
  }
  instance->SaveToFile(path);
  TextFileWriter writer;
  if (writer.Open(path)) instance->WriteXml(writer);
  writer.Close();
  if (instance->materialTemplate) instance->materialTemplate->NameRollout();
  manager.SaveMaterialTemplate(instance, "Fuzz");
  instance->Release();
  DeleteFileA(path);
  return 0;
}
