// A 64-bit digest of a byte stream, as it is read in pieces of any size: the
// same bytes give the same digest however they were split.
#pragma once

#include <cstddef>
#include <cstdint>

class ContentDigest {
 public:
  void add(const char* bytes, size_t n);
  uint64_t length() const { return length_; }
  uint64_t value() const;
  bool operator==(const ContentDigest& other) const {
    return length_ == other.length_ && value() == other.value();
  }

 private:
  static constexpr size_t kBlock = 32;
  void addBlock(const unsigned char* block);

  uint64_t lanes_[4] = {0x9E3779B185EBCA87u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                        0x85EBCA77C2B2AE63u};
  unsigned char pending_[kBlock] = {};
  size_t pendingLength_ = 0;
  uint64_t length_ = 0;
};
