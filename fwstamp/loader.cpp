#include "loader.h"

#include "hex-digits.h"
#include "line-reader.h"

namespace {

enum class Outcome { Next, End, WrongAddress, BadDigit, TooShort };

// The region test of an extended address record, application first.
bool selectRegion(const ModelConfig& model, const Output& diagnostics,
                  LoadedImage& loaded) {
  const uint32_t segment = loaded.segment;
  const uint32_t applLow = model.ApplStart >> 16;
  const uint32_t applHigh = (model.ApplStart + model.MaxApplSize) >> 16;
  const uint32_t osLow = model.OsStart >> 16;
  const uint32_t osHigh = model.OsEnd >> 16;
  diagnostics.print("segment = %08X\n", segment);
  diagnostics.print(" (selectedModel.ApplStart>>16) = %08X\n", applLow);
  diagnostics.print(" ((selectedModel.ApplStart+selectedModel.MaxApplSize)>>16) = %08X\n",
                    applHigh);
  diagnostics.print(" (selectedModel.OsStart>>16) = %08X\n", osLow);
  diagnostics.print(" ((selectedModel.MaxOsSize+selectedModel.OsStart)>>16) = %08X\n",
                    (model.MaxOsSize + model.OsStart) >> 16);
  if (applLow <= segment && segment <= applHigh) {
    loaded.inApplRegion = true;
    loaded.regionBase = model.ApplStart;
    return true;
  }
  if (osLow <= segment && segment <= osHigh) {
    loaded.inApplRegion = false;
    loaded.regionBase = model.OsStart;
    return true;
  }
  return false;
}

// Keeps track of which record the header's bytes come from, so that the
// checksum goes into that record and not into another one at the same
// offset of another segment, or one whose bytes a later record replaced.
void noteHeaderBytes(uint32_t first, unsigned count, uint64_t pos, LoadedImage& loaded) {
  if (first == kHeaderOffset && count == 16) {
    loaded.headerRecordPos = pos;
    return;
  }
  // Offsets wrap modulo 2^32, as the bytes are placed.
  const bool overlaps =
      count > 0 && (first - kHeaderOffset < 16u || kHeaderOffset - first < count);
  if (overlaps) loaded.headerRecordPos.reset();
}

Outcome storeData(const Line& line, unsigned count, uint32_t address,
                  LoadedImage& loaded) {
  const uint32_t first = (loaded.segment << 16) + address - loaded.regionBase;
  loaded.anyData = true;
  noteHeaderBytes(first, count, line.pos, loaded);
  const char* digits = line.text + 9;
  // A bad digit refuses the whole file, whose image is then released, so
  // bytes stored before the test are never used.
  if (first < kImageSize && kImageSize - first >= count)
    return loaded.storeHex(first, digits, count) ? Outcome::Next : Outcome::BadDigit;
  uint8_t bytes[255];
  if (!decodeHexBytes(digits, count, bytes)) return Outcome::BadDigit;
  // Unreachable with the built-in models; a guard, not a feature.
  for (unsigned i = 0; i < count; ++i)
    if (first + i < kImageSize) loaded.storeByte(first + i, bytes[i]);
  return Outcome::Next;
}

Outcome applyRecord(const Line& line, const ModelConfig& model,
                    const Output& diagnostics, LoadedImage& loaded) {
  if (line.length == 0 || line.text[0] != ':') return Outcome::End;
  if (line.length < 9) return Outcome::TooShort;
  uint8_t count, type;
  uint32_t address;
  if (!parseHex2(line.text + 1, count) || !parseHex4(line.text + 3, address) ||
      !parseHex2(line.text + 7, type))
    return Outcome::BadDigit;
  // One rule for every type: the characters the byte count names, and an
  // address record's value, which is always characters 9-12.
  size_t needed = 9 + 2 * static_cast<size_t>(count);
  if ((type == 0x02 || type == 0x04) && needed < 13) needed = 13;
  if (line.length < needed) return Outcome::TooShort;
  switch (type) {
    case 0x00:
      return storeData(line, count, address, loaded);
    case 0x01:
      return Outcome::End;
    case 0x02:
    case 0x04: {
      uint32_t value;
      if (!parseHex4(line.text + 9, value)) return Outcome::BadDigit;
      loaded.segment = type == 0x02 ? value >> 12 : value;
      return selectRegion(model, diagnostics, loaded) ? Outcome::Next
                                                         : Outcome::WrongAddress;
    }
    default:
      return Outcome::Next;
  }
}

}  // namespace

StageEnd loadHexStream(FILE* file, const ModelConfig& selectedModel,
                          const Output& diagnostics, LoadedImage& loaded) {
  if (!loaded.allocate()) return StageResult::NoMemory;
  loaded.segment = 0;
  loaded.regionBase = 0;
  loaded.inApplRegion = true;
  loaded.headerRecordPos.reset();
  loaded.anyData = false;

  LineReader reader(file);
  Line line;
  StageEnd result = StageResult::Ok;
  // A line that does not start with ':' ends the reading at its first
  // character: the rest of it is never read.
  while (result == StageResult::Ok && reader.peek() == ':' && reader.next(line)) {
    switch (applyRecord(line, selectedModel, diagnostics, loaded)) {
      case Outcome::Next:
        continue;
      case Outcome::End:
        loaded.fileContent = reader.content();
        return StageResult::Ok;
      case Outcome::WrongAddress:
        result = StageResult::WrongAddress;
        result.address = loaded.segment << 16;
        break;
      case Outcome::BadDigit:
        result = StageResult::BadHexDigit;
        break;
      case Outcome::TooShort:
        result = StageResult::RecordTooShort;
        break;
    }
  }
  if (result == StageResult::Ok && reader.failed()) result = {StageResult::CannotRead, reader.error()};
  if (result != StageResult::Ok) loaded.release();
  loaded.fileContent = reader.content();
  return result;
}
