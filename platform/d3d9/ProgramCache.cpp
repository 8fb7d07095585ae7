/*
 * Keeps driver binaries of linked programs in files and turns them back into programs. Store
 * writes a header and the payload; Read accepts a file only when the header's fields and hashes
 * match what it recomputes; Make gives the payload to the driver, and Load joins Read and Make.
 * File names hash the sources and bindings but not the driver, which is part of the header's
 * fingerprint, so after a driver change the old file is rejected and Store replaces it in place.
 */
#include "platform/d3d9/ProgramCache.h"

#include <cstring>

#include "platform/d3d9/GlHeaders.h"
#include "platform/system/System.h"

namespace {

const char kMagic[4] = {'T', 'S', 'P', 'B'};
// Must change whenever Header or the payload's form does, so that Read rejects files written the
// earlier way.
const uint32_t kLayout = 1;

// Little-endian on every platform we build for; read and written as is.
struct Header {
  // The fields add up to 32 bytes with no padding between them, so copying the struct writes no
  // indeterminate bytes to the file.
  char magic[4];
  uint32_t layout;
  uint64_t fingerprint;  // sources, bindings and driver
  uint64_t checksum;     // of the payload
  uint32_t format;
  uint32_t size;
};

// FNV-1a, 64 bits, continued from `hash`.
uint64_t Hash(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Each part with its length, so that no two lists of parts hash alike by
// moving text from one part to the next.
uint64_t HashParts(std::initializer_list<const std::string*> parts) {
  uint64_t hash = Hash(nullptr, 0);
  for (const std::string* part : parts) {
    uint64_t size = part->size();
    hash = Hash(&size, sizeof size, hash);
    hash = Hash(part->data(), part->size(), hash);
  }
  return hash;
}

std::string DriverString(GLenum name) {
  const GLubyte* text = glGetString(name);
  // glGetString returns null on an error, and a std::string must not be built from null.
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::string Hex(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit backwards and keeps leading zeros, so 0x1f becomes fourteen zeros
  // and then 1f, and names are of equal length.
  for (int i = 15; i >= 0; --i, value >>= 4) text[size_t(i)] = kDigits[value & 15];
  return text;
}

}  // namespace

ProgramCache ProgramCache::ForUser() { return ProgramCache(UserCacheFolder() + "/programs"); }

uint64_t ProgramCache::Fingerprint(const std::string& vertex, const std::string& fragment,
                                   const std::string& bindings) {
  std::string vendor = DriverString(GL_VENDOR), renderer = DriverString(GL_RENDERER),
              version = DriverString(GL_VERSION);
  return HashParts({&vertex, &fragment, &bindings, &vendor, &renderer, &version});
}

std::string ProgramCache::PathFor(const std::string& vertex, const std::string& fragment,
                                  const std::string& bindings) const {
  return folder_ + "/" + Hex(HashParts({&vertex, &fragment, &bindings})) + ".bin";
}

unsigned ProgramCache::Load(const std::string& vertex, const std::string& fragment,
                            const std::string& bindings) const {
  Binary binary;
  return Read(vertex, fragment, bindings, &binary) ? Make(binary) : 0;
}

bool ProgramCache::Read(const std::string& vertex, const std::string& fragment, const std::string& bindings,
                        Binary* binary) const {
  // The file is read straight into the result to spare a copy, so the binary may hold rejected
  // bytes when this returns false.
  std::string& bytes = binary->file;
  if (!ReadWholeFile(PathFor(vertex, fragment, bindings), &bytes) || bytes.size() < sizeof(Header))
    return false;
  Header header;
  // Copied out because the string's bytes need not be aligned for a Header.
  memcpy(&header, bytes.data(), sizeof header);
  binary->format = header.format;
  // The size is compared before the checksum is computed, so hashing a truncated file cannot run
  // past its end. The length test above keeps the subtraction from wrapping.
  return memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.layout == kLayout &&
         header.size == bytes.size() - sizeof header &&
         header.fingerprint == Fingerprint(vertex, fragment, bindings) &&
         header.checksum == Hash(bytes.data() + sizeof header, header.size);
}

unsigned ProgramCache::Make(const Binary& binary) {
  // Covers a default Binary and a file without payload, and keeps the size passed below positive.
  if (binary.file.size() <= sizeof(Header)) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, binary.format, binary.file.data() + sizeof(Header),
                  GLsizei(binary.file.size() - sizeof(Header)));
  // A driver that refuses the binary reports it as a failed link.
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  glDeleteProgram(program);
  return 0;
}

void ProgramCache::PrepareForLink(unsigned program) {
  glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

bool ProgramCache::Store(const std::string& vertex, const std::string& fragment, const std::string& bindings,
                         unsigned program) const {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return false;
  std::string bytes(sizeof(Header) + size_t(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  // The payload goes directly behind the space reserved for the header, which is filled in last
  // because it needs the written size and the payload's checksum.
  glGetProgramBinary(program, length, &written, &format, &bytes[sizeof(Header)]);
  if (written <= 0 || written > length) return false;
  bytes.resize(sizeof(Header) + size_t(written));
  Header header;
  memcpy(header.magic, kMagic, sizeof kMagic);
  header.layout = kLayout;
  header.fingerprint = Fingerprint(vertex, fragment, bindings);
  header.checksum = Hash(bytes.data() + sizeof header, size_t(written));
  header.format = format;
  header.size = uint32_t(written);
  memcpy(&bytes[0], &header, sizeof header);
  // Others may read the file while it is replaced; a crash may lose it, which
  // costs one link.
  return CreateFolders(folder_) &&
         ReplaceFileAtomically(PathFor(vertex, fragment, bindings), bytes, 0600, false);
}
