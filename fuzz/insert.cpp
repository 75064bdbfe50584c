// The insertion on arbitrary file contents. Input: two bytes of checksum,
// one byte picking the region start, the flag and the line (0-15) the
// loader took the header from, then the file.
#include <cstdint>
#include <optional>
#include <string>

#include "support.h"
#include "hex-digits.h"
#include "insert.h"

namespace {

bool allHex(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (hexDigitValue(static_cast<unsigned char>(s[i])) < 0) return false;
  return true;
}

unsigned byteAt(const std::string& s, size_t i) {
  uint8_t b = 0;
  parseHex2(s.data() + i, b);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint16_t checksum = static_cast<uint16_t>(data[0] | data[1] << 8);
  const uint32_t starts[] = {0x06000000, 0xFFF80000, 0x00010000, 0xFFFE0000};
  const uint32_t regionStart = starts[data[2] & 3];
  const bool info = data[2] & 4;
  const unsigned headerLine = data[2] >> 3 & 15;
  const std::string path = writeInput("insert.hex", data + 3, size - 3);
  const std::string before(reinterpret_cast<const char*>(data + 3), size - 3);
  std::optional<uint64_t> headerPos = 0;
  for (unsigned line = 0; line < headerLine && headerPos; ++line) {
    const size_t lf = before.find('\n', *headerPos);
    if (lf == std::string::npos) headerPos.reset(); else headerPos = lf + 1;
  }

  // A check first: it never changes the file.
  StampCheck check;
  const StageResult checked =
      checkChecksum(openHexFile(path.c_str()), checksum, regionStart, headerPos, Output(), check).result;
  REQUIRE(readWhole(path) == before);

  std::string out;
  const StageResult status =
      insertChecksum(path.c_str(), openHexFile(path.c_str()), checksum, regionStart, headerPos,
                     info ? Output(out) : Output()).result;
  const std::string after = readWhole(path);
  // After a stamp, the check passes.
  StageResult again = StageResult::Ok;
  if (status == StageResult::Ok)
    again = checkChecksum(openHexFile(path.c_str()), checksum, regionStart, headerPos, Output(),
                          check).result;
  std::remove(path.c_str());

  if (!info) REQUIRE(out.empty());
  if (status != StageResult::Ok) {
    // The check fails as the stamp does.
    REQUIRE(checked == status);
    REQUIRE(after == before);
    return 0;
  }
  REQUIRE(again == StageResult::Ok);
  // The check answered whether the stamp would leave the file as it was.
  REQUIRE(checked == StageResult::Ok || checked == StageResult::StampDiffers);
  REQUIRE((checked == StageResult::Ok) == (after == before));
  // The record patched is the header record, one of the first ten lines,
  // starting with ":10001000"; nothing but its first two data bytes and its
  // record checksum changed, and it is a valid record.
  REQUIRE(after.size() == before.size());
  REQUIRE(headerLine < 10 && headerPos);
  const size_t lineStart = *headerPos;
  REQUIRE(before.compare(lineStart, 9, ":10001000") == 0);
  for (size_t i = 0; i < before.size(); ++i) {
    size_t col = i - lineStart;
    bool patchable = i >= lineStart && (col - 9 < 4 || col - 41 < 2);
    if (!patchable) REQUIRE(before[i] == after[i]);
  }
  const std::string record = after.substr(lineStart, 43);
  REQUIRE(record.size() == 43);
  REQUIRE(record.compare(0, 9, ":10001000") == 0);
  REQUIRE(allHex(record, 1, 43));
  unsigned sum = 0;
  for (size_t i = 1; i < 43; i += 2) sum += byteAt(record, i);
  REQUIRE((sum & 0xFF) == 0);
  REQUIRE(byteAt(record, 9) == (checksum & 0xFFu));
  REQUIRE(byteAt(record, 11) == (checksum >> 8u));
  REQUIRE(allHex(record, 9, 13) && record.substr(9, 4).find_first_of("abcdef") == std::string::npos);
  return 0;
}
