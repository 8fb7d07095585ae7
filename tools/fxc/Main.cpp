// The effect compiler: reads an effect source (".fx"), checks it and writes the
// compiled effect (".fxo"). Takes either "<input.fx> <output.fxo>" or the
// compiler options the engine passes: "/Tfx_2_0 /Fo<output.fxo> <input.fx>"
// ("-" works like "/"; the output may also follow /Fo as its own argument).
// Paths may be Windows-style names, resolved as the engine resolves its files;
// the output replaces an old file atomically. Exit status 0 on success, 1 when
// the effect has errors or a file cannot be read or written, 2 for a wrong
// command line; messages go to standard error. The GLSL bodies of every pass
// are compiled on an offscreen OpenGL device as the engine compiles them;
// where no device can be made the check stays structural, and says so.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"
#include "platform/system/System.h"

namespace {

struct Arguments {
  std::string input;
  std::string output;
};

// A "/" option and an absolute path look alike: an argument whose first
// component exists under the root folder ("/Tmp/a.fx") is a path.
bool IsOption(const std::string& argument, const char* name) {
  if (argument.size() < 2 || argument.compare(1, strlen(name), name) != 0) return false;
  if (argument[0] == '-') return true;
  struct stat info;
  return argument[0] == '/' && stat(argument.substr(0, argument.find('/', 1)).c_str(), &info) != 0;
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

IDirect3DDevice9* CreateCheckDevice(IDirect3D9* direct3D) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = 16;
  parameters.BackBufferHeight = 16;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                         &device);
  return device;
}

// False with the messages on standard error when a body does not compile.
bool CheckShaders(const std::string& compiled) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
  IDirect3DDevice9* device = direct3D ? CreateCheckDevice(direct3D) : nullptr;
  if (!device) {
    fprintf(stderr, "fxc: no OpenGL device could be made, so the GLSL bodies are not checked\n");
    if (direct3D) direct3D->Release();
    return true;
  }
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  HRESULT result = D3DXCreateEffect(device, compiled.data(), UINT(compiled.size()), nullptr, nullptr, 0,
                                    nullptr, &effect, &errors);
  if (errors) {
    fputs(static_cast<const char*>(errors->GetBufferPointer()), stderr);
    errors->Release();
  }
  if (effect) effect->Release();
  device->Release();
  direct3D->Release();
  return SUCCEEDED(result);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, &arguments)) {
    fprintf(stderr, "usage: fxc <input.fx> <output.fxo>\n       fxc /Tfx_2_0 /Fo<output.fxo> <input.fx>\n");
    return 2;
  }
  std::string text;
  if (!ReadText(ResolvePath(arguments.input.c_str()), &text)) {
    fprintf(stderr, "%s: error: cannot read the file\n", arguments.input.c_str());
    return 1;
  }
  EffectDescription effect;
  std::string errors;
  if (!EffectSource::Compile(text, arguments.input, &effect, &errors)) {
    fputs(errors.c_str(), stderr);
    return 1;
  }
  std::string compiled = EffectBinary::Write(effect);
  if (!CheckShaders(compiled)) return 1;
  if (!ReplaceFileAtomically(ResolvePath(arguments.output.c_str()), compiled)) {
    fprintf(stderr, "%s: error: cannot write the file\n", arguments.output.c_str());
    return 1;
  }
  return 0;
}
