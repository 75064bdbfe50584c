// Temporary files for the unit tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gtest/gtest.h"

// Gives a path for `name` under the system temporary folder, in a folder per test suite and test,
// creating those folders; it reads the running test's info, so call it only inside a test.
inline std::string tempPath(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              "fwtools-unit" / info->test_suite_name() /
                              info->name();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Writes `bytes` unchanged (binary, so line ends are not translated) over any file at that path,
// and returns the path.
inline std::string writeTemp(const std::string& name,
                             const std::string& bytes) {
  std::string path = tempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One Intel HEX record line with a correct record checksum, without line end.
inline std::string hexRecord(unsigned type, unsigned address,
                             const std::string& data) {
  // The check is the two's complement of the low byte of count, both address bytes, type and data:
  // an end record (count 0, address 0, type 1) sums to 1, giving FF.
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) +
                 (address & 0xFF) + type;
  char head[16];
  std::snprintf(head, sizeof head, ":%02X%04X%02X",
                static_cast<unsigned>(data.size()), address & 0xFFFF, type);
  std::string line = head;
  for (unsigned char c : data) {
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02X", c);
    line += byte;
    sum += c;
  }
  char check[3];
  std::snprintf(check, sizeof check, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + check;
}

// Each value is cast to char, so only its low byte counts.
inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}
