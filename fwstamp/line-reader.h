// Reads a binary stream line by line, keeping each line's byte position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "content-digest.h"

struct Line {
  const char* text;  // not terminated
  size_t length;     // without the LF and a CR right before it; capped at kLineKeep
  uint64_t pos;      // file offset of the line's first byte
};

class LineReader {
 public:
  // Longer lines are read whole, but only their first kLineKeep bytes are
  // kept: no Intel HEX record needs more.
  static constexpr size_t kLineKeep = 1024;

  explicit LineReader(FILE* file) : file_(file) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False at the end of the stream or on a read error.
  bool next(Line& line);
  // The first byte of the next line, read but not consumed; EOF at the end
  // of the stream or on a read error.
  int peek();
  // True once a read has failed; the lines before it were good.
  bool failed() const { return failed_; }
  // The system's error number of the failed read.
  unsigned long error() const { return error_; }
  // Every byte read from the stream so far, consumed or not.
  const ContentDigest& content() const { return content_; }

 private:
  bool refill();
  void keep(const char* p, size_t n);

  FILE* file_;
  size_t begin_ = 0;
  size_t end_ = 0;
  uint64_t pos_ = 0;  // file offset of buf_[begin_]
  size_t kept_ = 0;
  bool failed_ = false;
  unsigned long error_ = 0;
  ContentDigest content_;
  char buf_[1 << 16];
  char keep_[kLineKeep];
};
