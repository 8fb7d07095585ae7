// Loading every effect and material template of the shader folders.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/PathHelpers.h"
#include "engine/render/RenderDevice.h"

namespace fs = std::filesystem;

namespace {

const char kShaderFolder[] = "Data\\Shaders";
const char kCompilerName[] = "fxc";
const char kDataBinCompiler[] = "Data/Bin/fxc";

// The size test comes first so that the pointer below can't land before the start of the text.
// "Water.FXO" with "fxo" compares from offset 6 and matches; "xo" is too short and fails at once.
// The ending is matched without a dot unless the caller passes one.
bool EndsWithNoCase(const std::string& text, const char* ending) {
  size_t length = strlen(ending);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

// The names in a loose folder that end with the extension (letter case
// aside), in a fixed order so that the first of two equal names is stable.
std::vector<std::string> FilesWithExtension(const char* folder, const char* extension) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads keep the file system from throwing: a folder that can't be opened
  // skips the loop and gives an empty list, so callers simply load nothing from it.
  for (fs::directory_iterator entry(ResolvePath(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (entry->is_regular_file(error) && EndsWithNoCase(name, extension)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

// StripFileExtension edits its text in place, so it gets a terminated, writable copy and the
// caller's name stays whole.
std::string WithoutExtension(const std::string& name) {
  std::vector<char> text(name.begin(), name.end());
  text.push_back('\0');
  StripFileExtension(text.data());
  return text.data();
}

// Takes over the error buffer and releases it, so callers must not touch it afterwards. A null
// buffer is fine and logs an empty text.
void LogErrors(const char* what, const char* name, ID3DXBuffer* errors) {
  const char* text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
  g_Log.Write("%s %s: %s", what, name, text);
  if (errors) errors->Release();
}

bool IsProgram(const std::string& path) {
  std::error_code error;
  // Folders can carry the execute permission too, so the regular file test has to go with
  // access().
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// Ours only: the compiler beside the running program, else the working
// folder's "Data/Bin" one; "" when neither is there. Another program of
// that name (on PATH, say) never runs.
std::string CompilerPath() {
  const std::string program = ProgramFolder();
  if (!program.empty() && IsProgram(program + "/" + kCompilerName)) return program + "/" + kCompilerName;
  const std::string working = CurrentFolder();
  if (working.empty()) return "";
  const std::string data = working + "/" + ResolvePath(kDataBinCompiler);
  return IsProgram(data) ? data : "";
}

}  // namespace

// The render device must exist by now, as both ways of loading create their effects on
// g_RenderDevice.device.
void EffectManager::Init(HWND owner) {
  window = owner;
  if (packed) {
    LoadFromArchive();
  } else {
    LoadFromFolders();
  }
}

// ---- Packed -------------------------------------------------------------------

void EffectManager::LoadFromArchive() {
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  ArchiveEntryInfo* first = nullptr;
  MediaArchive::ListEntries(&block, &first);
  const size_t prefixLength = strlen(kShaderFolder);
  for (ArchiveEntryInfo* entry = first; entry; entry = entry->next) {
    // The folder is spelled exactly; "Data\ShadersX.fxo" qualifies as well.
    if (strlen(entry->name) <= prefixLength || strncmp(entry->name, kShaderFolder, prefixLength) != 0)
      continue;
    if (EndsWithNoCase(entry->name, "fxo")) {
      unsigned char* bytes = nullptr;
      unsigned int size = 0;
      if (MediaArchive::ExtractEntry(&bytes, &size, entry->name, &block, ""))
        ReadArchiveEntry(entry->name, bytes, size);
      // ReadArchiveEntry only borrows the bytes, so they are freed here whether or not an effect
      // came of them. After a failed extraction that leaves the pointer null, free does nothing.
      free(bytes);
    } else if (EndsWithNoCase(entry->name, "emt")) {
      // The flag decides whether SaveMaterialTemplate may overwrite the template later: 0 for .emt
      // makes it refuse, 1 for .mtl lets it replace the values.
      ReadTemplateEntry(entry->name, 0);
    } else if (EndsWithNoCase(entry->name, "mtl")) {
      ReadTemplateEntry(entry->name, 1);
    }
  }
  MediaArchive::FreeEntryList(first);
}

void EffectManager::ReadArchiveEntry(const char* entryName, unsigned char* bytes, unsigned int size) {
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  if (FAILED(D3DXCreateEffect(g_RenderDevice.device, bytes, size, nullptr, nullptr, 0, nullptr, &effect,
                              &errors))) {
    LogErrors("Effect not created", entryName, errors);
    return;
  }
  // A successful compile can still hand back a buffer with warnings, which would leak if only the
  // failure path released it.
  if (errors) errors->Release();
  std::vector<char> fileName(strlen(entryName) + 1), folder(strlen(entryName) + 1);
  GetFileNamePart(entryName, fileName.data());
  GetFolderPart(entryName, folder.data());
  AddEntry(fileName.data(), folder.data(), effect);
}

void EffectManager::ReadTemplateEntry(const char* entryName, unsigned char userFlag) {
  // A part of the entry name can't be longer than the whole, so both buffers take the full length
  // plus the terminator.
  std::vector<char> name(strlen(entryName) + 1), folder(strlen(entryName) + 1);
  GetFileNamePart(entryName, name.data());
  GetFolderPart(entryName, folder.data());
  StripFileExtension(name.data());
  // The INI helpers read from a path, not from memory, so the entry goes through a temporary file
  // that ReadMaterialFile reads inside the callback. Name and folder come from the archive entry,
  // so the template doesn't end up named after the temporary file.
  MediaArchive::ExtractToTempFile(entryName, "saver_cfg", [&](const char* path) {
    ReadMaterialFile(path, folder.data(), name.data(), userFlag);
  });
}

// ---- Loose --------------------------------------------------------------------

void EffectManager::LoadFromFolders() {
  CompileFolder("Data\\Shaders");
  CompileFolder("Data\\Shaders\\EMD");
  // The .emt templates go into the list before the .mtl ones. CreateMaterialInstance takes the
  // first match, so an .emt template wins over an .mtl one of the same name.
  ReadTemplateFolder(".emt", 0);
  ReadTemplateFolder(".mtl", 1);
}

void EffectManager::ReadTemplateFolder(const char* extension, unsigned char userFlag) {
  const std::string folder = "Data//Shaders//EMD//\\";
  for (const std::string& file : FilesWithExtension("Data//Shaders//EMD", extension)) {
    ReadMaterialFile((folder + file).c_str(), folder.c_str(), WithoutExtension(file).c_str(), userFlag);
  }
}

// Works from the .fx sources, so a .fxo without its .fx is not looked at. For "water.fx" it first
// tries "water.fxo"; only when that fails to load is the source compiled in memory, and the
// external compiler then started to write "water.fxo" for the next run.
void EffectManager::CompileFolder(const char* folder) {
  // The compiler runs elsewhere: it gets full paths.
  std::string current = CurrentFolder();
  if (!current.empty()) current += "/";
  for (const std::string& file : FilesWithExtension(folder, ".fx")) {
    const std::string base = WithoutExtension(file);
    const std::string compiled = std::string(folder) + "\\" + base + ".fxo";
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    // No error buffer is asked for here, since a missing .fxo is an expected case that leads on to
    // the source.
    if (SUCCEEDED(D3DXCreateEffectFromFileA(g_RenderDevice.device, compiled.c_str(), nullptr, nullptr, 0,
                                            nullptr, &effect, nullptr))) {
      AddEntry(base + ".fxo", std::string(folder) + "\\", effect);
      continue;
    }
    const std::string source = std::string(folder) + "\\" + file;
    if (FAILED(D3DXCreateEffectFromFileA(g_RenderDevice.device, source.c_str(), nullptr, nullptr, 0, nullptr,
                                         &effect, &errors))) {
      LogErrors("Effect not compiled", source.c_str(), errors);
      continue;
    }
    if (errors) errors->Release();
    // Registered under the .fxo name even though it came from the source, so the entry is named
    // alike on both paths.
    AddEntry(base + ".fxo", std::string(folder) + "\\", effect);
    // The effect is already in the list, so a missing or failing compiler costs only the .fxo file
    // and a log line.
    StartCompiler(current + source, current + compiled);
  }
}

// The compiler gets its paths as separate arguments, never through a shell,
// so no file name can change what it runs.
void EffectManager::StartCompiler(const std::string& source, const std::string& output) const {
  const std::string program = CompilerPath();
  if (program.empty()) {
    g_Log.Write("Effect compiler not found beside the program or in Data/Bin: %s is not written",
                output.c_str());
    return;
  }
  const std::string outputOption = "/Fo" + output;
  // The list must end with a null pointer. Its entries point into program, outputOption and
  // source, which have to outlive the RunProcess call.
  const char* const argv[] = {program.c_str(), "/Tfx_2_0", outputOption.c_str(), source.c_str(), nullptr};
  int status = RunProcess(argv);
  if (status != 0)
    g_Log.Write("Effect compiler %s ended with %i for %s", program.c_str(), status, source.c_str());
}
