#include "engine/files/RarArchiveWriter.h"

#include <zlib.h>

#include <limits>

#include "engine/files/RarBlockReader.h"

namespace {

const uint16_t kFolderFlags = 0xE0;
const uint8_t kStoredMethod = 0x30;
const size_t kFileHeaderSize = 32;

void AppendU16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void AppendU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A block header: CRC placeholder, then `body` (type onwards), CRC filled in.
std::string SealHeader(const std::string& body) {
  std::string header(2, '\0');
  header += body;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  header[0] = static_cast<char>(crc & 0xFF);
  header[1] = static_cast<char>((crc >> 8) & 0xFF);
  return header;
}

std::string SimpleBlock(uint8_t type, uint16_t flags, size_t extra) {
  std::string body(1, static_cast<char>(type));
  AppendU16(body, flags);
  AppendU16(body, static_cast<uint16_t>(7 + extra));
  body.append(extra, '\0');
  return SealHeader(body);
}

}  // namespace

RarArchiveWriter::RarArchiveWriter() {
  bytes_.assign(reinterpret_cast<const char*>(RarBlockReader::kMarker), sizeof RarBlockReader::kMarker);
  bytes_ += SimpleBlock(RarBlockReader::kArchiveHeader, 0, 6);
}

void RarArchiveWriter::AddFolder(const std::string& name, uint32_t dosTime) {
  AddEntry(name, "", RarBlockReader::kLongBlock | kFolderFlags, kFolderAttribute, dosTime);
}

bool RarArchiveWriter::AddFile(const std::string& name, const std::string& bytes, uint32_t dosTime) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
  if (name.empty() || name.size() > 0xFFFF - kFileHeaderSize) return false;
  AddEntry(name, bytes, RarBlockReader::kLongBlock, kFileAttribute, dosTime);
  return true;
}

void RarArchiveWriter::AddEntry(const std::string& name, const std::string& bytes, uint16_t flags,
                                uint32_t attributes, uint32_t dosTime) {
  uint32_t size = static_cast<uint32_t>(bytes.size());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), size);
  std::string body(1, static_cast<char>(RarBlockReader::kFileHeader));
  AppendU16(body, flags);
  AppendU16(body, static_cast<uint16_t>(kFileHeaderSize + name.size()));
  AppendU32(body, size);
  AppendU32(body, size);
  body += static_cast<char>(kWin32Host);
  AppendU32(body, static_cast<uint32_t>(crc));
  AppendU32(body, dosTime);
  body += static_cast<char>(kUnpackVersion);
  body += static_cast<char>(kStoredMethod);
  AppendU16(body, static_cast<uint16_t>(name.size()));
  AppendU32(body, attributes);
  body += name;
  bytes_ += SealHeader(body);
  bytes_ += bytes;
}

std::string RarArchiveWriter::Bytes() const {
  return bytes_ + SimpleBlock(RarBlockReader::kEndOfArchive, 0x4000, 0);
}
