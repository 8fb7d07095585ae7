// A file's new content, written under a temporary name beside it and renamed
// over it by Commit, so no reader ever sees a half-written file. The
// temporary is made exclusively under a name not in use, so a link planted at
// any name is never followed, and the rename replaces whatever stands at the
// path, a link too. Bytes come from memory or straight from another open file
// (copied by the kernel, never through a buffer of ours). A replacement that
// is not committed is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReplacementFile {
 public:
  // The new file will have the mode of the file it replaces, or, for a new
  // file, `newFileMode` less the umask.
  ReplacementFile(const std::string& path, unsigned int newFileMode);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False once the temporary could not be made or any write failed; every
  // later write and the commit then fail too.
  bool Good() const { return good_; }
  // The bytes written so far.
  uint64_t Size() const { return size_; }

  bool Append(const void* data, size_t size);
  // `size` bytes of the open file `source` from `offset`; false when it ends sooner.
  bool AppendFrom(int source, uint64_t offset, uint64_t size);
  // Overwrites bytes written before (a header completed after its data).
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  // Synced first when durable (a crash then leaves the old or the new file
  // whole), then renamed over the path. False, the temporary removed, when
  // anything failed.
  bool Commit(bool durable);

 private:
  bool Fail();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  uint64_t size_ = 0;
  bool good_ = false;
};
