// Builds Intel HEX record lines for the unit tests.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

// One Intel HEX record line with a correct record checksum, without line end.
inline std::string hexRecord(unsigned type, unsigned address,
                             const std::string& data) {
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) +
                 (address & 0xFF) + type;
  char head[16];
  std::snprintf(head, sizeof head, ":%02X%04X%02X",
                static_cast<unsigned>(data.size()), address & 0xFFFF, type);
  std::string line = head;
  for (char ch : data) {
    const auto c = static_cast<unsigned char>(ch);
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02X", c);
    line += byte;
    sum += c;
  }
  char check[3];
  std::snprintf(check, sizeof check, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return line + check;
}

inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}
