// Writes the checksum into the header record of the HEX file, in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "output.h"
#include "platform.h"
#include "stage-result.h"

constexpr unsigned kHeaderRecordLength = 43;  // ":10", offset, type, 16 bytes, checksum

enum class PatchResult { Ok, TooShort, BadDigit };

// Puts `checksum` (low byte first) into data bytes 0-1 of the record in
// `record` and recomputes its record checksum. `length` is the record line's
// length without its line end. Leaves `record` alone unless the result is Ok.
PatchResult patchHeaderRecord(char* record, size_t length,
                              uint16_t checksum);

// The header record as the file holds it, and as a stamp would write it.
struct HeaderRecord {
  unsigned long long pos = 0;  // its file offset
  char text[kHeaderRecordLength] = {};
  char stamped[kHeaderRecordLength] = {};
};

// Finds the header record on `file` (the record the loader took the header
// from, `headerRecordPos`, among the first ten lines, beginning with the
// text searched for, which goes to `info`) and patches a copy of it. Leaves
// `file` open.
StageEnd findHeaderRecord(FILE* file, uint16_t checksum, uint32_t regionStart,
                             std::optional<uint64_t> headerRecordPos, const Output& info,
                             HeaderRecord& record);

// The stamp a record holds: its data bytes 0-1, low byte first.
uint16_t storedChecksum(const HeaderRecord& record);

// What a check found: the file would be left as it is (Ok), or a stamp
// would change it (StampDiffers), or the stamping run's own failure.
struct StampCheck {
  uint16_t stored = 0;
  uint16_t computed = 0;
};

// A check instead of a stamp: the same search and patch as the stage below,
// on the loaded file (which it closes), but nothing is opened for writing.
// Ok when the patched record is the record as it stands, byte for byte.
StageEnd checkChecksum(HexFile loaded, uint16_t checksum, uint32_t regionStart,
                          std::optional<uint64_t> headerRecordPos, const Output& info,
                          StampCheck& check);

// Whether the file opened for update is the file loaded, from what each
// was: the same (Same); the same but for what moves without a write to the
// bytes, so that its content decides (ByContent): the change time (an
// overlay's copy-up, chmod), the file number (the copy-up of a lower file
// with a second link, where the overlay keeps no index) and the device
// number (such a copy-up to an upper layer on another file system); or a
// file of another size or modification time (Changed).
enum class Sameness { Same, ByContent, Changed };
Sameness sameness(const FileIdentity& loaded, const FileIdentity& now);

// Which of size, modification time and change time differ (StageEnd's
// k* bits).
unsigned differences(const FileIdentity& before, const FileIdentity& now);

// Whether `file` holds the bytes `content` was made of, and nothing more.
// Moves the stream.
bool holdsContent(FILE* file, const ContentDigest& content);

// The stage, on the file the checksum was computed from, still open for
// reading (`loaded`), which it closes. The header record is the record the
// loader took the header from (`headerRecordPos`, its file offset), which
// must stand among the first ten lines and begin with the text searched for.
// It is found and patched on that stream; only then is the file named
// `name` opened for update, and written only when it is still the file
// loaded (`sameness`; by content only when `loaded` has it). The file is
// unchanged on every failure before the final write, and a run that fails
// before it never opens the file for writing. The record searched for goes
// to `info`.
StageEnd insertChecksum(const char* name, HexFile loaded, uint16_t checksum,
                           uint32_t regionStart, std::optional<uint64_t> headerRecordPos,
                           const Output& info);
