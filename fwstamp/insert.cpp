#include "insert.h"

#include <cstdio>
#include <cstring>

#include "hex-digits.h"
#include "line-reader.h"
#include "text.h"

namespace {

constexpr int kSearchLines = 10;

void putByte(char* p, unsigned value) {
  p[0] = hexDigitChar(value >> 4 & 0xF);
  p[1] = hexDigitChar(value & 0xF);
}

// Every failure of this stage closes the file, unchanged.
StageEnd fail(FILE* file, StageEnd result) {
  std::fclose(file);
  return result;
}

// Writes the record back where it was read, and checks every step of it;
// then closes the file. The first failure's error number with CannotWrite.
StageEnd writeBack(FILE* file, unsigned long long pos, const char* record) {
  StageEnd end;
  if (!seekFile(file, pos) ||
      std::fwrite(record, 1, kHeaderRecordLength, file) != kHeaderRecordLength ||
      std::fflush(file) != 0)
    end = {StageResult::CannotWrite, lastSystemError()};
  if (std::fclose(file) != 0 && end == StageResult::Ok)
    end = {StageResult::CannotWrite, lastSystemError()};
  return end;
}

}  // namespace

PatchResult patchHeaderRecord(char* record, size_t length,
                              uint16_t checksum) {
  if (length < kHeaderRecordLength) return PatchResult::TooShort;
  char patched[kHeaderRecordLength];
  std::memcpy(patched, record, kHeaderRecordLength);
  putByte(patched + 9, checksum & 0xFFu);
  putByte(patched + 11, checksum >> 8);
  // Count, offset, type and the 16 data bytes.
  unsigned sum = 0;
  for (unsigned i = 0; i < 4 + 16; ++i) {
    uint8_t byte;
    if (!parseHex2(patched + 1 + 2 * i, byte)) return PatchResult::BadDigit;
    sum += byte;
  }
  putByte(patched + 41, (0x100u - (sum & 0xFFu)) & 0xFFu);
  std::memcpy(record, patched, kHeaderRecordLength);
  return PatchResult::Ok;
}

StageEnd findHeaderRecord(FILE* file, uint16_t checksum, uint32_t regionStart,
                             std::optional<uint64_t> headerRecordPos, const Output& info,
                             HeaderRecord& record) {
  const unsigned searchNumber = ((regionStart & 0xFFFFu) + 0x10u) * 256u;
  char searchText[16];
  std::snprintf(searchText, sizeof searchText, ":10%06X", searchNumber);
  const size_t searchLength = std::strlen(searchText);
  info.print("Searching for: %8X [%s]\n", searchNumber, searchText);
  if (!seekFile(file, 0)) return {StageResult::CannotWrite, lastSystemError()};

  LineReader reader(file);
  Line line{};
  bool found = false;
  for (int i = 0; i < kSearchLines && !found; ++i) {
    if (!reader.next(line)) break;
    found = line.pos == headerRecordPos && line.length >= searchLength &&
            std::memcmp(line.text, searchText, searchLength) == 0;
  }
  if (!found) return StageResult::NoHeaderRecord;

  const size_t kept = line.length < kHeaderRecordLength ? line.length : kHeaderRecordLength;
  std::memcpy(record.text, line.text, kept);
  std::memcpy(record.stamped, line.text, kept);
  switch (patchHeaderRecord(record.stamped, line.length, checksum)) {
    case PatchResult::Ok:
      break;
    case PatchResult::TooShort:
      return StageResult::HeaderRecordTooShort;
    case PatchResult::BadDigit:
      return StageResult::HeaderRecordBadDigit;
  }
  record.pos = line.pos;
  return StageResult::Ok;
}

uint16_t storedChecksum(const HeaderRecord& record) {
  uint8_t low = 0, high = 0;
  parseHex2(record.text + 9, low);
  parseHex2(record.text + 11, high);
  return static_cast<uint16_t>(high << 8 | low);
}

StageEnd checkChecksum(HexFile loaded, uint16_t checksum, uint32_t regionStart,
                          std::optional<uint64_t> headerRecordPos, const Output& info,
                          StampCheck& check) {
  HeaderRecord record;
  const StageEnd found =
      findHeaderRecord(loaded.stream, checksum, regionStart, headerRecordPos, info, record);
  std::fclose(loaded.stream);
  // A check writes nothing: a failed rewind is a failed read.
  if (found == StageResult::CannotWrite) return {StageResult::CannotReread, found.systemError};
  if (found != StageResult::Ok) return found;
  check.stored = storedChecksum(record);
  check.computed = checksum;
  return std::memcmp(record.text, record.stamped, kHeaderRecordLength) == 0
             ? StageResult::Ok
             : StageResult::StampDiffers;
}

Sameness sameness(const FileIdentity& loaded, const FileIdentity& now) {
  if (now == loaded) return Sameness::Same;
  // What a copy-up changes: the change time, and the file number where the
  // lower file had a second link (an overlay without index=on), with the
  // device number too where the upper layer is another file system (tmpfs).
  FileIdentity copiedUp = loaded;
  copiedUp.changed = now.changed;
  copiedUp.file = now.file;
  copiedUp.device = now.device;
  return now == copiedUp ? Sameness::ByContent : Sameness::Changed;
}

unsigned differences(const FileIdentity& before, const FileIdentity& now) {
  unsigned changes = 0;
  if (now.size != before.size) changes |= StageEnd::kSize;
  if (now.modified != before.modified) changes |= StageEnd::kModified;
  if (now.changed != before.changed) changes |= StageEnd::kChanged;
  return changes;
}

bool holdsContent(FILE* file, const ContentDigest& content) {
  if (!seekFile(file, 0)) return false;
  ContentDigest now;
  char buf[1 << 16];
  while (now.length() < content.length()) {
    const uint64_t left = content.length() - now.length();
    const size_t want = left < sizeof buf ? static_cast<size_t>(left) : sizeof buf;
    const size_t got = std::fread(buf, 1, want, file);
    if (got == 0) return false;
    now.add(buf, got);
  }
  // Nothing after them: bytes added keeping the size's record would not
  // be the file summed either.
  char more;
  return now == content && std::fread(&more, 1, 1, file) == 0;
}

StageEnd insertChecksum(const char* name, HexFile loaded, uint16_t checksum,
                           uint32_t regionStart, std::optional<uint64_t> headerRecordPos,
                           const Output& info) {
  FILE* file = loaded.stream;
  if (!mayWrite(name)) return fail(file, {StageResult::CannotOpenOut, lastSystemError()});
  HeaderRecord record;
  const StageEnd found =
      findHeaderRecord(file, checksum, regionStart, headerRecordPos, info, record);
  if (found != StageResult::Ok) return fail(file, found);
  std::fclose(file);

  // The one open for writing: only the file that was summed is stamped.
  const UpdateFile update = openForUpdate(name);
  switch (update.status) {
    case UpdateFile::Status::Ok:
      break;
    case UpdateFile::Status::NotWritable:
      return {StageResult::CannotOpenOut, update.error};
    case UpdateFile::Status::Gone:
      return {StageResult::CannotWrite, update.error};
  }
  // A refusal says what was seen to differ, nothing more.
  auto changed = [](unsigned changes) {
    StageEnd end(StageResult::CannotWrite, StageEnd::Why::ChangedMeanwhile);
    end.changes = changes;
    return end;
  };
  const Sameness same = sameness(loaded.identity, update.identity);
  if (same == Sameness::Changed)
    return fail(update.stream, changed(differences(loaded.identity, update.identity)));
  if (same == Sameness::ByContent &&
      !(loaded.content && holdsContent(update.stream, *loaded.content)))
    return fail(update.stream, changed(loaded.content ? StageEnd::kContent
                                                      : differences(loaded.identity,
                                                                    update.identity)));
  // Looked at again just before the write: a writer at work since the file
  // was opened (while its bytes were read again, above) has moved its
  // times or its size, as far as the file system's clock shows it.
  const std::optional<FileIdentity> justBefore = currentIdentity(update.stream);
  if (!justBefore) return fail(update.stream, {StageResult::CannotWrite, lastSystemError()});
  if (*justBefore != update.identity)
    return fail(update.stream, changed(differences(update.identity, *justBefore)));
  return writeBack(update.stream, record.pos, record.stamped);
}
