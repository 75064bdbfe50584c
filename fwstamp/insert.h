// Writes the checksum into the header record of the HEX file, in place.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The stage, on the file the checksum was computed from (read to its end),
// which it closes. The file is unchanged on every failure before the final
// write.
// The record searched for goes to `info`.
StageResult insertChecksum(HexFile file, uint16_t checksum, uint32_t regionStart,
                           const Output& info);
