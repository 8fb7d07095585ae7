// Linked GL programs kept across runs: the driver's binary of each program,
// one file per set of sources under a folder (the user's is
// $XDG_CACHE_HOME/tessary/programs). A file is used only when its header
// holds the hash of the very sources, attribute bindings and driver (vendor,
// renderer, version) asked for, its payload matches its checksum and the
// driver takes it back; a bad or stale file is ignored and rewritten after
// the program is linked anew. Files are replaced atomically. Needs a GL
// context current.
#pragma once

#include <cstdint>
#include <string>

class ProgramCache {
 public:
  explicit ProgramCache(std::string folder) : folder_(std::move(folder)) {}
  // The cache under the user's cache folder.
  static ProgramCache ForUser();

  // The driver's binary of a program, as a file keeps it.
  struct Binary {
    unsigned format = 0;
    std::string file;  // header and payload
  };

  // A new program made from the kept binary, or 0 when there is none for
  // these sources and this driver (bad files included).
  unsigned Load(const std::string& vertex, const std::string& fragment, const std::string& bindings) const;
  // The kept binary, checked against these sources, this driver and its
  // checksum, for Make later; false when there is none or the file is bad.
  bool Read(const std::string& vertex, const std::string& fragment, const std::string& bindings,
            Binary* binary) const;
  // A new program made from a binary Read gave, or 0 when the driver refuses it.
  static unsigned Make(const Binary& binary);
  // Asks the driver to keep the binary of a program about to be linked.
  static void PrepareForLink(unsigned program);
  // Keeps the binary of `program`, linked from these sources after
  // PrepareForLink; false when the driver gives none or it cannot be written.
  bool Store(const std::string& vertex, const std::string& fragment, const std::string& bindings,
             unsigned program) const;
  // The file kept for these sources (whatever driver it was made by).
  std::string PathFor(const std::string& vertex, const std::string& fragment,
                      const std::string& bindings) const;

 private:
  static uint64_t Fingerprint(const std::string& vertex, const std::string& fragment,
                              const std::string& bindings);

  std::string folder_;
};
