// Where a stage's informational and diagnostic lines go: a stream, a text
// in memory (tests and fuzz targets), or nowhere. Formatted by the printf
// family, so the texts stay byte-exact.
#pragma once

#include <cstdio>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define FWSTAMP_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define FWSTAMP_PRINTF_FORMAT(format_index, first_arg)
#endif

class Output {
 public:
  Output() = default;  // nowhere: the stage is quiet
  explicit Output(FILE* stream) : stream_(stream) {}
  explicit Output(std::string& text) : text_(&text) {}

  bool enabled() const { return stream_ || text_; }
  void print(const char* format, ...) const FWSTAMP_PRINTF_FORMAT(2, 3);

 private:
  FILE* stream_ = nullptr;
  std::string* text_ = nullptr;
};
