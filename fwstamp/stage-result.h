// How a stage of fwstamp ended. Along the way a stage prints only what the
// flags ask for (-q, -Q); cli.cpp turns a failure into its one message and
// the exit status.
#pragma once

#include <cstdint>
#include <optional>

enum class StageResult {
  Ok,
  CannotOpen,            // loading: no regular file that can be read
  CannotRead,            // loading: a read failed before the end
  NoMemory,              // loading: no room for the image
  WrongAddress,          // loading: an address record outside both regions
  BadHexDigit,           // loading: a field holds a non-digit
  RecordTooShort,        // loading: a line shorter than its count needs
  InvalidHeader,         // the header checks
  CannotOpenOut,         // insertion: the file cannot be written
  NoHeaderRecord,        // insertion: none among the first ten lines
  HeaderRecordTooShort,  // insertion: the record found ends before 43
  HeaderRecordBadDigit,  // insertion: the record found holds a non-digit
  CannotWrite,           // insertion: seek, write, flush or close failed
  CannotReread,          // a check: going back to the start to search failed
  StampDiffers,          // a check: a stamp would change the header record
};

// InvalidHeader: the header's fields and the region they were tested
// against.
struct HeaderFault {
  uint16_t step = 0;
  uint32_t checkStart = 0;
  uint32_t checkEnd = 0;
  bool inApplRegion = true;
  uint32_t regionBase = 0;  // the address the image's first byte stands for
};

// How a stage ended, with what the one line explaining a failure needs
// beyond its kind: the system's error number where the system refused
// (errno; GetLastError() on Windows), or why else; the address a record gave.
struct StageEnd {
  enum class Why {
    None,
    NotRegular,       // opening: a folder, a FIFO, a device
    ChangedMeanwhile, // the update: the file changed since it was read
    NoDataRecord,     // the header checks: the file gave no data record at all
  };
  // ChangedMeanwhile: what was seen to differ from the file loaded.
  static constexpr unsigned kSize = 1, kModified = 2, kChanged = 4, kContent = 8;
  StageResult result = StageResult::Ok;
  unsigned long systemError = 0;
  Why why = Why::None;
  uint32_t address = 0;  // WrongAddress: the segment address the record gave
  unsigned changes = 0;  // ChangedMeanwhile: k* bits
  std::optional<HeaderFault> header;  // InvalidHeader with data: what failed

  StageEnd(StageResult r = StageResult::Ok, unsigned long error = 0) : result(r), systemError(error) {}
  StageEnd(StageResult r, Why reason) : result(r), why(reason) {}
  bool operator==(StageResult r) const { return result == r; }
};
