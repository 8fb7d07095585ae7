// Effect creation from memory and from files: a compiled effect (".fxo") is
// read and checked, an effect source (".fx") parsed and checked, then every
// pass is compiled on the device.
#include <cstring>
#include <string>

#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectBuffer.h"
#include "platform/d3dx9/EffectObject.h"
#include "platform/d3dx9/EffectSource.h"
#include "platform/system/System.h"

namespace {

// The reader's own problems name no line; the checker's name theirs.
std::string Located(const std::string& problems, const std::string& sourceName) {
  // Splits the text at newlines and adds the source name only to lines without "error:". With
  // source "a.fx", "bad pass\n" becomes "a.fx: error: bad pass\n"; the search then resumes at 9,
  // the text's length, so the final newline adds no empty message.
  std::string located;
  size_t start = 0;
  while (start < problems.size()) {
    size_t end = problems.find('\n', start);
    // A last line without a newline runs to the end of the text, and the next start lies past it,
    // which ends the loop.
    if (end == std::string::npos) end = problems.size();
    std::string line = problems.substr(start, end - start);
    located += (line.find("error:") == std::string::npos ? sourceName + ": error: " + line : line) + "\n";
    start = end + 1;
  }
  return located;
}

// The first four bytes choose the reader, not the file name, so both kinds of effect can also come
// from memory. On failure the messages are in `errors` and the result is false.
bool ReadDescription(const void* data, UINT size, const std::string& sourceName, EffectDescription* effect,
                     std::string* errors) {
  // The size test must come first: it keeps memcmp from reading past a shorter buffer, which is
  // then taken as source text.
  if (size >= 4 && memcmp(data, "TFXO", 4) == 0) {
    std::string problems;
    if (EffectBinary::Read(data, size, effect, &problems)) return true;
    *errors = Located(problems, sourceName);
    return false;
  }
  // Built with an explicit length, so the caller's data needs no terminating zero.
  std::string text(static_cast<const char*>(data), size);
  return EffectSource::Compile(text, sourceName, effect, errors);
}

// Hands `result` back so that a caller can report and return in one statement. The message buffer
// is made only when the caller asked for one.
HRESULT Fail(HRESULT result, const std::string& messages, ID3DXBuffer** errors) {
  if (errors) *errors = new EffectBuffer(messages);
  return result;
}

HRESULT CreateNamedEffect(IDirect3DDevice9* device, const void* data, UINT size,
                          const std::string& sourceName, ID3DXEffect** effect, ID3DXBuffer** errors) {
  D3DCAPS9 caps;
  // Versions compare as plain numbers because the major number sits above the minor one: 1.1 ends
  // in 0x0101 and fails, 2.0 ends in 0x0200 and passes.
  if (FAILED(device->GetDeviceCaps(&caps)) || caps.VertexShaderVersion < D3DVS_VERSION(2, 0))
    return Fail(D3DERR_NOTAVAILABLE, sourceName + ": error: the device offers no shaders\n", errors);
  EffectDescription description;
  std::string messages;
  if (!ReadDescription(data, size, sourceName, &description, &messages))
    return Fail(E_FAIL, messages, errors);
  // The description is moved from here and must not be used afterwards. `*effect` is set only on
  // success; until then it keeps the null from ValidArguments.
  EffectObject* created = EffectObject::Create(device, std::move(description), &messages);
  if (!created) return Fail(E_FAIL, messages, errors);
  *effect = created;
  return D3D_OK;
}

// Clears both outputs before it judges anything, so a refused call still leaves null pointers
// behind. Macros, includes and effect pools are refused, not ignored.
bool ValidArguments(IDirect3DDevice9* device, const D3DXMACRO* defines, ID3DXInclude* include,
                    ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors) {
  if (effect) *effect = nullptr;
  if (errors) *errors = nullptr;
  return device && effect && !defines && !include && !pool;
}

}  // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT size, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors) {
  // ValidArguments stands first in the condition so that the outputs are cleared even when `data`
  // is null.
  if (!ValidArguments(device, defines, include, pool, effect, errors) || !data) return D3DERR_INVALIDCALL;
  // Data in memory has no file name, so its messages begin with "effect".
  return CreateNamedEffect(device, data, size, "effect", effect, errors);
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors) {
  if (!ValidArguments(device, defines, include, pool, effect, errors) || !file) return D3DERR_INVALIDCALL;
  std::string bytes;
  // The file is opened by its resolved path, while messages carry the name as the caller wrote it.
  if (!ReadWholeFile(ResolvePath(file), &bytes))
    return Fail(D3DERR_NOTFOUND, std::string(file) + ": error: cannot read the file\n", errors);
  return CreateNamedEffect(device, bytes.data(), UINT(bytes.size()), file, effect, errors);
}
