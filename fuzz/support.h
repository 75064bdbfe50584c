// Helpers of the fuzz targets: input files and property checks.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

// A file whose contents are the fuzzer's input.
inline std::string writeInput(const char* name, const uint8_t* data,
                              size_t size) {
  // The process id keeps fuzzing processes that run side by side off one another's file.
  std::string path = "/dev/shm/fwtools-fuzz-" + std::to_string(getpid()) + "-" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// Reads in 4 KiB chunks until fread returns 0, at end of file or on a read error.
inline std::string readWhole(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Prints the failed condition with its file and line to standard error, then aborts, which the
// fuzzer reports as a crash with this input.
#define REQUIRE(cond)                                              \
  do {                                                             \
    if (!(cond)) {                                                 \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, \
                   __FILE__, __LINE__);                            \
      std::abort();                                                \
    }                                                              \
  } while (0)
