// How a stage of fwstamp ended. Along the way a stage prints only what the
// flags ask for (-q, -Q); cli.cpp turns a failure into its one message and
// the exit status.
#pragma once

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
