// Captures what a fuzzed unit prints on standard output.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// From construction on, standard output goes into an anonymous memory file; begin and end bracket
// each capture.
class StdoutCapture {
 public:
  StdoutCapture() : fd_(memfd_create("stdout", 0)) {
    std::fflush(stdout);
    dup2(fd_, STDOUT_FILENO);
  }

  // dup2 left both descriptors sharing one file offset, so rewinding STDOUT_FILENO after
  // truncating also rewinds fd_.
  void begin() {
    std::fflush(stdout);
    ftruncate(fd_, 0);
    lseek(STDOUT_FILENO, 0, SEEK_SET);
  }

  std::string end() {
    std::fflush(stdout);
    // The size comes from seeking fd_ to its end; pread then reads from 0 whatever that offset is.
    std::string text(static_cast<size_t>(lseek(fd_, 0, SEEK_END)), '\0');
    pread(fd_, text.data(), text.size(), 0);
    return text;
  }

 private:
  int fd_;
};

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

inline std::string readWhole(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Aborts so the fuzzer reports the failed property as a crash with this input.
#define REQUIRE(cond)                                              \
  do {                                                             \
    if (!(cond)) {                                                 \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, \
                   __FILE__, __LINE__);                            \
      std::abort();                                                \
    }                                                              \
  } while (0)
