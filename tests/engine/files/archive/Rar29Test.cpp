// Entries packed with the RAR 2.9 method. No RAR packer is at hand, so the
// test writes the smallest valid stream itself: one LZ block whose Huffman
// tables give every byte value a literal code, then the end-of-file symbol.
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/files/ArchiveFileCheck.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "platform/system/System.h"
#include "tests/engine/files/archive/ArchiveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Collects bits into bytes, highest bit first, as the RAR 2.9 bit stream is read. Between calls
// used_ stays in 0 to 7, because a full byte is moved to bytes_ at once. Finish fills the last
// byte with zero bits and adds nothing when the stream already ends on a byte border.
class BitWriter {
 public:
  void Put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<uint8_t>(current_ << 1 | ((value >> i) & 1));
      if (++used_ == 8) Flush();
    }
  }
  std::string Finish() {
    while (used_ != 0) Put(0, 1);
    return bytes_;
  }

 private:
  void Flush() {
    bytes_ += static_cast<char>(current_);
    current_ = 0;
    used_ = 0;
  }
  std::string bytes_;
  uint8_t current_ = 0;
  int used_ = 0;
};

// Codes of the bit-length table: symbols 1, 8, 9 take two bits, 18 and 19 three.
void PutLength(BitWriter& bits, int symbol) {
  switch (symbol) {
    case 1:
      bits.Put(0b00, 2);
      break;
    case 8:
      bits.Put(0b01, 2);
      break;
    case 9:
      bits.Put(0b10, 2);
      break;
  }
}

// Writes a run of zero lengths with the two repeat symbols: 19 covers 11 to 138 zeros with 7 extra
// bits, 18 covers 3 to 10 with 3 extra bits. A rest of 1 or 2 has no code here and fails the
// assertion. A count of 42 becomes 0b111 followed by 31.
void PutZeros(BitWriter& bits, int count) {
  while (count >= 11) {
    int run = count > 138 ? 138 : count;
    bits.Put(0b111, 3);
    bits.Put(run - 11, 7);
    count -= run;
  }
  if (count >= 3) {
    bits.Put(0b110, 3);
    bits.Put(count - 3, 3);
    count = 0;
  }
  ASSERT_EQ(count, 0);
}

// Literals 0-254 take 8 bits (their own value), 255 and the end symbol 256 take 9.
std::string Rar29Stream(const std::string& text) {
  BitWriter bits;
  // Two zero bits select an LZ block that does not build on earlier tables.
  bits.Put(0b00, 2);
  // Code lengths for the 20 bit-length symbols, 4 bits each. They produce exactly the codes that
  // PutLength and PutZeros write, so the three places must change together.
  const int bitLengths[20] = {0, 2, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3};
  for (int length : bitLengths) bits.Put(length, 4);
  // The main table has 299 symbols. 255 codes of 8 bits and two of 9 bits fill the code space
  // completely, since 255/256 + 2/512 = 1. The remaining 42 symbols get length zero.
  for (int i = 0; i < 255; ++i) PutLength(bits, 8);
  PutLength(bits, 9);
  PutLength(bits, 9);
  PutZeros(bits, 299 - 257);
  // Sizes of the three tables for distances and repeated lengths. The stream holds no matches, so
  // two one-bit codes in each are enough to make a complete table.
  const int otherTables[3] = {60, 17, 28};
  for (int size : otherTables) {
    PutLength(bits, 1);
    PutLength(bits, 1);
    PutZeros(bits, size - 2);
  }
  for (unsigned char c : text) {
    // Canonical codes continue after the 8-bit code 0xFE: the next value, 0xFF, gains a bit and
    // becomes 0x1FE for byte 255, then 0x1FF for the end symbol.
    if (c == 255) {
      bits.Put(0x1FE, 9);
    } else {
      bits.Put(c, 8);
    }
  }
  bits.Put(0x1FF, 9);
  // After the end symbol these bits say that the file is finished and no new table follows.
  bits.Put(0b00, 2);
  return bits.Finish();
}

void AppendU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// One file header for a packed entry; `method` 0x33 is normal compression.
std::string PackedArchive(const std::string& name, const std::string& text, uint8_t version, uint32_t crc) {
  std::string packed = Rar29Stream(text);
  // The body starts at the type byte, leaving out the two CRC bytes that can be computed only once
  // it is complete. The size written next still counts them: for the 15-character Data\packed.txt
  // it is 32 + 15 = 47.
  std::string body("\x74\x00\x80", 3);
  body += static_cast<char>((32 + name.size()) & 0xFF);
  body += static_cast<char>((32 + name.size()) >> 8);
  AppendU32(body, static_cast<uint32_t>(packed.size()));
  AppendU32(body, static_cast<uint32_t>(text.size()));
  body += '\x02';
  AppendU32(body, crc);
  AppendU32(body, 0x5A8F6000);
  body += static_cast<char>(version);
  body += '\x33';
  // The name length is written as one byte and a zero, so names must stay under 256 characters.
  body += static_cast<char>(name.size());
  body += '\0';
  AppendU32(body, 0x20);
  body += name;
  uLong headerCrc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  std::string header;
  header += static_cast<char>(headerCrc & 0xFF);
  header += static_cast<char>((headerCrc >> 8) & 0xFF);
  RarArchiveWriter writer;
  writer.AddFile("Data\\stored.txt", "stored", 0);
  std::string archive = writer.Bytes();
  // Cuts off the 7-byte end block, so that the packed entry follows the stored one directly
  // instead of lying behind the end of the archive.
  archive.resize(archive.size() - 7);
  return archive + header + body + packed;
}

uint32_t Crc(const std::string& text) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

class Rar29Test : public ::testing::Test {
 protected:
  void TearDown() override { SetResourceModulePath(nullptr); }
};

TEST_F(Rar29Test, PackedEntriesAreUnpackedAndChecked) {
  const std::string text =
      std::string("Packed entry \xff\x01 with every kind of byte.\r\n") + std::string(300, 'z');
  struct Case {
    const char* what;
    uint8_t version;
    uint32_t crc;
    std::string expected;
  } cases[] = {
      {"sound", 29, Crc(text), text},
      {"wrong CRC", 29, Crc(text) ^ 1, "<missing>"},
      {"RAR 2.0 method", 20, Crc(text), "<missing>"},
      {"RAR 1.5 method", 15, Crc(text), "<missing>"},
  };
  for (const Case& c : cases) {
    const std::string archive = PackedArchive("Data\\packed.txt", text, c.version, c.crc);
    test::InstallArchive(archive);
    EXPECT_EQ(test::Extract("Data/packed.txt"), c.expected) << c.what;
    // The stored entry in front must stay readable whatever happens to the packed one.
    EXPECT_EQ(test::Extract("Data\\stored.txt"), "stored") << c.what;
    test::WriteFile(test::TempFolder() + "/packed.rar", archive);
    ArchiveFileCheck check(test::TempFolder() + "/packed.rar");
    EXPECT_EQ(check.Extracts("Data/packed.txt"), c.expected != "<missing>") << c.what;
    std::string damaged;
    // An entry whose method is not supported counts as damaged, just like one with a wrong CRC.
    EXPECT_EQ(check.FindDamagedEntry(&damaged), c.expected == "<missing>") << c.what;
  }
}

}  // namespace
