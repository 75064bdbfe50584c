// Temporary files for the unit tests, in a folder of this process's own
// that is removed when the process ends.
#pragma once

#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "gtest/gtest.h"

namespace testfiles {

class Root {
 public:
  Root() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("fwtools-unit-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) break;  // a new one
    }
  }
  ~Root() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& root() {
  static const Root root;
  return root.path();
}

}  // namespace testfiles

// The programs take paths as UTF-8 on every platform; path::string() would
// be the ANSI code page on Windows.
inline std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string tempPath(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir =
      testfiles::root() / info->test_suite_name() / info->name();
  std::filesystem::create_directories(dir);
  return utf8Path(dir / name);
}

// fopen of a UTF-8 name, also on Windows.
inline FILE* openFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(pathFromUtf8(path).c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

inline std::string writeTemp(const std::string& name,
                             const std::string& bytes) {
  std::string path = tempPath(name);
  std::ofstream(pathFromUtf8(path), std::ios::binary) << bytes;
  return path;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `write` writes to `stream` (stdout or stderr), which goes to a file
// meanwhile: as a program's output reads when it is sent to a file or a pipe.
template <typename Write>
std::string capturedOutput(FILE* stream, const std::string& name, Write write) {
#ifdef _WIN32
  const auto fileNumber = [](FILE* f) { return _fileno(f); };
  const auto duplicate = [](int fd) { return _dup(fd); };
  const auto duplicateTo = [](int fd, int to) { return _dup2(fd, to); };
  const auto closeNumber = [](int fd) { return _close(fd); };
#else
  const auto fileNumber = [](FILE* f) { return fileno(f); };
  const auto duplicate = [](int fd) { return dup(fd); };
  const auto duplicateTo = [](int fd, int to) { return dup2(fd, to); };
  const auto closeNumber = [](int fd) { return close(fd); };
#endif
  const std::string path = tempPath(name);
  FILE* file = openFile(path, "wb");
  std::fflush(stream);
  const int saved = duplicate(fileNumber(stream));
  duplicateTo(fileNumber(file), fileNumber(stream));
  write();
  std::fflush(stream);
  duplicateTo(saved, fileNumber(stream));
  closeNumber(saved);
  std::fclose(file);
  return readFile(path);
}
