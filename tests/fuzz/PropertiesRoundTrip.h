// What the round-trip fuzz targets of a type's own scene elements share:
// reading bytes as the scene reader reads its files (CR LF and lone CR as
// LF), and saving a "Properties" element through the type's writer into a
// private temporary file and reading it back.
#pragma once

#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlFile.h"
#include "platform/system/System.h"

namespace fuzz {

// The document the scene reader would parse from the bytes; its root is null
// when they hold none.
inline void ParseAsSceneText(const std::string& bytes, TiXmlDocument* document) {
  ParseXmlFileBytes(*document, bytes, "fuzz input");
}

// "<Properties>", what `save` writes, "</Properties>", as the file holds it.
template <class Save>
std::string SavedProperties(const char* stem, Save save) {
  const char* folder = getenv("TMPDIR");
  const std::string path =
      std::string(folder && *folder ? folder : "/tmp") + "/" + stem + std::to_string(getpid()) + ".xml";
  {
    TextFileWriter writer;
    if (!writer.Open(path.c_str())) abort();
    writer.WriteIndented(0, "<Properties>\n");
    save(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) abort();
  return bytes;
}

}  // namespace fuzz
