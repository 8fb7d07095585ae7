// The animation writer: sequences made for a mesh, and animation graphs.
//   animwriter bend <mesh.EMD> <output.ESA> --bone <index> --angle <degrees>
//              [--axis x|y|z] [--length <ms>] [--frame <ms>]
//       a looping bend of one bone (and the bones below it) about its joint;
//   animwriter sway <mesh.EMD> <output.EFA> --amplitude <units> [--length <ms>] [--frame <ms>]
//       a looping vertex sway of every part along X;
//   animwriter graph <output.eap> --start <node> [--sequence <Path> <Name>]...
//              [--node <Name> <sequence index> looped|once]...
//              [--link <from node> <command> <to node> <blend seconds>]...
//       an animation graph of those nodes, links and sequence files.
// The mesh is read with the engine's reader, so the tracks follow its bone
// and part order. Exit status 0 on success, 1 when a file cannot be read or
// written, 2 for a wrong command line.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/EmdFileReader.h"
#include "platform/system/System.h"
#include "tools/animwriter/GraphFileWriter.h"
#include "tools/animwriter/MeshMotions.h"
#include "tools/animwriter/SequenceFileWriter.h"

namespace {

const int kFailed = 1;
const int kUsageError = 2;

int Usage() {
  fprintf(
      stderr,
      "usage: animwriter bend <mesh.EMD> <output.ESA> --bone <index> --angle <degrees> [--axis x|y|z]"
      " [--length <ms>] [--frame <ms>]\n"
      "       animwriter sway <mesh.EMD> <output.EFA> --amplitude <units> [--length <ms>] [--frame <ms>]\n"
      "       animwriter graph <output.eap> --start <node> [--sequence <Path> <Name>]...\n"
      "                  [--node <Name> <sequence index> looped|once]...\n"
      "                  [--link <from node> <command> <to node> <blend seconds>]...\n");
  return kUsageError;
}

int Fail(const std::string& what) {
  fprintf(stderr, "animwriter: %s\n", what.c_str());
  return kFailed;
}

bool ToNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

bool ToWhole(const std::string& text, int* value) {
  double number;
  if (!ToNumber(text, &number) || number < INT_MIN || number > INT_MAX) return false;
  if (number != static_cast<int>(number)) return false;
  *value = static_cast<int>(number);
  return true;
}

// "--name value" pairs after the positional arguments.
bool ReadOptions(int argc, char** argv, int first, std::map<std::string, std::string>* options) {
  for (int i = first; i < argc; i += 2) {
    if (strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) return false;
    (*options)[argv[i] + 2] = argv[i + 1];
  }
  return true;
}

bool ReadTiming(std::map<std::string, std::string>& options, MotionTiming* timing) {
  if (options.count("length") && !ToWhole(options["length"], &timing->length)) return false;
  if (options.count("frame") && !ToWhole(options["frame"], &timing->frameTime)) return false;
  // The engine finds keys by dividing by the frame time.
  return timing->length > 0 && timing->frameTime > 0 && timing->frameTime <= timing->length;
}

bool ReadMesh(const char* path, EmdContents* mesh) {
  std::string bytes;
  if (!ReadWholeFile(ResolvePath(path), &bytes)) return false;
  return EmdFileReader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Read(mesh);
}

int Save(const char* path, const std::string& bytes) {
  return ReplaceFileAtomically(ResolvePath(path), bytes, 0644) ? 0
                                                               : Fail(std::string(path) + ": not written");
}

int WriteBend(int argc, char** argv) {
  std::map<std::string, std::string> options;
  MotionTiming timing;
  int bone = -1;
  double angle = 0;
  if (argc < 4 || !ReadOptions(argc, argv, 4, &options) || !ReadTiming(options, &timing)) return Usage();
  if (!ToWhole(options["bone"], &bone) || !ToNumber(options["angle"], &angle)) return Usage();
  std::string axisName = options.count("axis") ? options["axis"] : "z";
  int axis = axisName == "x" ? 0 : axisName == "y" ? 1 : axisName == "z" ? 2 : -1;
  if (axis < 0) return Usage();
  EmdContents mesh;
  if (!ReadMesh(argv[2], &mesh)) return Fail(std::string(argv[2]) + ": not a readable EMD file");
  if (bone < 0 || bone >= static_cast<int>(mesh.bones.size()))
    return Fail("the mesh has no bone " + options["bone"]);
  auto tracks = MeshMotions::Bend(mesh, bone, axis, static_cast<float>(angle), timing);
  return Save(argv[3], SequenceFileWriter::WriteEsa(timing.length, timing.frameTime, tracks));
}

int WriteSway(int argc, char** argv) {
  std::map<std::string, std::string> options;
  MotionTiming timing;
  double amplitude = 0;
  if (argc < 4 || !ReadOptions(argc, argv, 4, &options) || !ReadTiming(options, &timing)) return Usage();
  if (!ToNumber(options["amplitude"], &amplitude)) return Usage();
  EmdContents mesh;
  if (!ReadMesh(argv[2], &mesh)) return Fail(std::string(argv[2]) + ": not a readable EMD file");
  auto tracks = MeshMotions::Sway(mesh, static_cast<float>(amplitude), timing);
  return Save(argv[3], SequenceFileWriter::WriteEfa(timing.length, timing.frameTime, tracks));
}

bool Copy(char* out, size_t size, const char* text) { return snprintf(out, size, "%s", text) < int(size); }

// One "--sequence", "--node" or "--link" with its values at argv[i + 1...];
// the number of values taken, or -1 when they do not fit.
int ReadGraphItem(char** argv, int i, int argc, GraphDescription* graph) {
  std::string item = argv[i];
  int left = argc - i - 1;
  if (item == "--start" && left >= 1) {
    graph->startNode = argv[i + 1];
    return 1;
  }
  if (item == "--sequence" && left >= 2) {
    graph->sequences.push_back({argv[i + 1], argv[i + 2]});
    return 2;
  }
  if (item == "--node" && left >= 3) {
    AnimNode node;
    std::string looped = argv[i + 3];
    if (!Copy(node.Name, sizeof node.Name, argv[i + 1]) || !ToWhole(argv[i + 2], &node.AnimSequence))
      return -1;
    if (looped != "looped" && looped != "once") return -1;
    node.Looped = looped == "looped";
    graph->nodes.push_back(node);
    return 3;
  }
  if (item == "--link" && left >= 4) {
    AnimLink link;
    double blend;
    if (!Copy(link.command, sizeof link.command, argv[i + 2]) ||
        !Copy(link.target, sizeof link.target, argv[i + 3]) || !ToNumber(argv[i + 4], &blend)) {
      return -1;
    }
    link.BlendTime = static_cast<float>(blend);
    for (AnimNode& node : graph->nodes) {
      if (strcmp(node.Name, argv[i + 1]) == 0) {
        node.links.push_back(link);
        return 4;
      }
    }
  }
  return -1;
}

int WriteGraph(int argc, char** argv) {
  GraphDescription graph;
  if (argc < 3) return Usage();
  for (int i = 3; i < argc;) {
    int taken = ReadGraphItem(argv, i, argc, &graph);
    if (taken < 0) return Usage();
    i += taken + 1;
  }
  if (graph.startNode.empty() || graph.nodes.empty()) return Usage();
  if (!GraphFileWriter::Write(graph, argv[2])) return Fail(std::string(argv[2]) + ": not written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  UseCNumericLocale();
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "bend") return WriteBend(argc, argv);
  if (command == "sway") return WriteSway(argc, argv);
  if (command == "graph") return WriteGraph(argc, argv);
  return Usage();
}
