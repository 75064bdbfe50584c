// The HEX file through loading, header validation and the checksum walk,
// for every model (and none) and every flag combination. The first input
// byte picks model and flags; the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "support.h"
#include "header.h"
#include "hex-digits.h"
#include "loader.h"
#include "models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const unsigned pick = data[0] % (kModelCount + 1);
  const bool info = data[0] & 0x10, extra = data[0] & 0x20;
  ModelConfig model{};
  if (pick < kModelCount) model = supportedModels[pick];

  FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
  if (!file) file = std::fopen("/dev/null", "rb");  // fmemopen refuses size 0
  std::string out;
  const Output infoOut = info ? Output(out) : Output();
  const Output extraOut = extra ? Output(out) : Output();
  LoadedImage loaded;
  const bool loadedOk = loadHexStream(file, model, extraOut, loaded) == StageResult::Ok;
  std::fclose(file);
  uint16_t checksum = 0;
  const bool ok =
      loadedOk && computeChecksum(loaded, model, infoOut, extraOut, checksum) == StageResult::Ok;

  // Failure messages are the driver's: the stages print none, and without
  // -q and -Q nothing at all.
  REQUIRE(out.find("Invalid") == std::string::npos && out.find("Cannot") == std::string::npos);
  if (!loadedOk) REQUIRE(!loaded.allocated());
  if (loadedOk && loaded.headerRecordPos) {
    // The header record: a 16-byte data record at region offset 0x10, whose
    // bytes are the image's there.
    const size_t pos = *loaded.headerRecordPos;
    REQUIRE(pos + 41 <= size - 1);
    const char* record = reinterpret_cast<const char*>(data + 1 + pos);
    REQUIRE(std::memcmp(record, ":10001000", 9) == 0);
    for (unsigned i = 0; i < 16; ++i) {
      uint8_t byte = 0;
      REQUIRE(parseHex2(record + 9 + 2 * i, byte));
      REQUIRE(loaded.byteAt(kHeaderOffset + i) == byte);
    }
  }
  if (ok) {
    // The walk stayed in the image and summed what a plain loop sums.
    const ImageHeader h = readImageHeader(loaded);
    REQUIRE(h.step != 0);
    REQUIRE(h.check_start >= loaded.regionBase);
    REQUIRE(h.check_end - loaded.regionBase <= kImageSize);
    uint32_t sum = 0;
    for (uint64_t a = h.check_start; a < h.check_end; a += h.step)
      sum += loaded.byteAt(static_cast<uint32_t>(a - loaded.regionBase));
    REQUIRE(static_cast<uint16_t>(sum) == checksum);
    char last[32];
    std::snprintf(last, sizeof last, "  Checksum = %04x\n", checksum);
    REQUIRE(info ? out.ends_with(last) : out.find("Checksum") == std::string::npos);
  }
  if (!info && !extra) REQUIRE(out.empty());
  return 0;
}
