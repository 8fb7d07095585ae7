// The effect compiler: reads an effect source (".fx"), checks it and writes the
// compiled effect (".fxo"). Takes either "<input.fx> <output.fxo>" or the
// compiler options the engine passes: "/Tfx_2_0 /Fo<output.fxo> <input.fx>"
// ("-" works like "/"; the output may also follow /Fo as its own argument).
// Exit status 0 on success, 1 when the effect has errors or a file cannot be
// read or written, 2 for a wrong command line; messages go to standard error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"

namespace {

struct Arguments {
  std::string input;
  std::string output;
};

bool IsOption(const std::string& argument, const char* name) {
  return argument.size() > 1 && (argument[0] == '/' || argument[0] == '-') &&
         argument.compare(1, strlen(name), name) == 0;
}

bool ParseArguments(int argc, char** argv, Arguments* arguments) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    std::string argument = argv[i];
    if (IsOption(argument, "Fo")) {
      if (argument.size() > 3) {
        arguments->output = argument.substr(3);
      } else if (i + 1 < argc) {
        arguments->output = argv[++i];
      } else {
        return false;
      }
    } else if (IsOption(argument, "T")) {
      // Only effect profiles: the output is always a whole effect.
      if (argument.compare(2, 3, "fx_") != 0) return false;
    } else {
      files.push_back(argument);
    }
  }
  if (arguments->output.empty() && files.size() == 2) {
    arguments->input = files[0];
    arguments->output = files[1];
    return true;
  }
  if (!arguments->output.empty() && files.size() == 1) {
    arguments->input = files[0];
    return true;
  }
  return false;
}

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  *text = contents.str();
  return !file.bad();
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, &arguments)) {
    fprintf(stderr, "usage: fxc <input.fx> <output.fxo>\n       fxc /Tfx_2_0 /Fo<output.fxo> <input.fx>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(arguments.input, &text)) {
    fprintf(stderr, "%s: error: cannot read the file\n", arguments.input.c_str());
    return 1;
  }
  EffectDescription effect;
  std::string errors;
  if (!EffectSource::Compile(text, arguments.input, &effect, &errors)) {
    fputs(errors.c_str(), stderr);
    return 1;
  }
  if (!WriteBytes(arguments.output, EffectBinary::Write(effect))) {
    fprintf(stderr, "%s: error: cannot write the file\n", arguments.output.c_str());
    return 1;
  }
  return 0;
}
