// The mesh converter: writes EMD files exactly as the engine reads them.
//   emdconv obj <input.obj> <output.EMD> [--version 0x0303]
//       converts a Wavefront OBJ file (groups become parts);
//   emdconv shape <name> <output.EMD>
//       writes one generated shape (a marker name, "Column" or "ClockHand");
//   emdconv markers <folder>
//       writes every marker mesh as <folder>/<name>.EMD.
// Every file written is read back with the engine's reader first, so a file
// the engine would refuse or could not draw is never left behind. Exit
// status 0 on success, 1 when a file cannot be read, converted or written,
// 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/assets/EmdFileReader.h"
#include "engine/assets/EmdMesh.h"
#include "platform/system/System.h"
#include "tools/emdconv/EmdFileWriter.h"
#include "tools/emdconv/MarkerShapes.h"
#include "tools/emdconv/ObjReader.h"

namespace {

const int kFailed = 1;
const int kUsageError = 2;

int Usage() {
  fprintf(stderr,
          "usage: emdconv obj <input.obj> <output.EMD> [--version 0x0300|0x0303|0x0305|0x0306]\n"
          "       emdconv shape <name> <output.EMD>\n"
          "       emdconv markers <folder>\n");
  return kUsageError;
}

int Fail(const std::string& what) {
  fprintf(stderr, "emdconv: %s\n", what.c_str());
  return kFailed;
}

// The vertices a part draws with: one per distinct normal and UV pair of
// each point, as the engine builds them.
bool FitsSixteenBitIndices(const EmdContents& contents, std::string* error) {
  for (const EmdPart& part : contents.parts) {
    size_t vertices = 0;
    for (const EmdPoint& point : part.points) vertices += point.corners.size();
    if (vertices > static_cast<size_t>(EmdMesh::kMaxPartVertices)) {
      *error = std::string("part ") + part.name + " has " + std::to_string(vertices) +
               " vertices, more than 16-bit indices reach; split it into groups";
      return false;
    }
  }
  return true;
}

int WriteMesh(const EmdContents& contents, uint16_t version, const std::string& output) {
  std::string image, error;
  if (!EmdFileWriter(version).Write(contents, &image, &error)) return Fail(output + ": " + error);
  EmdContents readBack;
  EmdFileReader reader(reinterpret_cast<const unsigned char*>(image.data()), image.size());
  if (!reader.Read(&readBack)) return Fail(output + ": the written image does not read back");
  if (!FitsSixteenBitIndices(readBack, &error)) return Fail(output + ": " + error);
  if (!ReplaceFileAtomically(ResolvePath(output.c_str()), image, 0644)) return Fail(output + ": not written");
  return 0;
}

bool ParseVersion(const char* text, uint16_t* version) {
  char* end = nullptr;
  unsigned long value = strtoul(text, &end, 0);
  *version = static_cast<uint16_t>(value);
  return *end == '\0' && value <= 0xFFFF && EmdFileReader::IsSupportedVersion(*version);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

int ConvertObj(int argc, char** argv) {
  uint16_t version = 0x0303;
  if (argc == 6 && (strcmp(argv[4], "--version") != 0 || !ParseVersion(argv[5], &version))) return Usage();
  if (argc != 4 && argc != 6) return Usage();
  std::string input = ResolvePath(argv[2]), text, error;
  if (!ReadWholeFile(input, &text)) return Fail(std::string(argv[2]) + ": not read");
  EmdContents contents;
  if (!ObjReader(FolderOf(input)).Read(text, &contents, &error))
    return Fail(std::string(argv[2]) + ": " + error);
  return WriteMesh(contents, version, argv[3]);
}

int WriteShape(const std::string& shape, const std::string& output) {
  EmdContents contents;
  if (!MarkerShapes::Build(shape, &contents)) return Fail("no shape named " + shape);
  return WriteMesh(contents, MarkerShapes::VersionOf(shape), output);
}

int WriteMarkers(const std::string& folder) {
  if (!CreateFolders(folder)) return Fail(folder + ": not created");
  for (const std::string& marker : MarkerShapes::Markers()) {
    int status = WriteShape(marker, folder + "/" + marker + ".EMD");
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  UseCNumericLocale();
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "obj") return ConvertObj(argc, argv);
  if (command == "shape" && argc == 4) return WriteShape(argv[2], argv[3]);
  if (command == "markers" && argc == 3) return WriteMarkers(ResolvePath(argv[2]));
  return Usage();
}
