/*
 * Hashes a byte stream to 64 bits. add feeds each full 32-byte block, as four 8-byte words, into
 * four lanes, and holds any partial block in pending_. value mixes the length, the lanes and the
 * pending bytes without changing state, so it can be read mid-stream and adding can go on.
 */
#include "content-digest.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;

uint64_t round(uint64_t lane, uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t wordAt(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

void ContentDigest::addBlock(const unsigned char* block) {
  // Four independent lanes: the loader hashes every byte it reads.
  for (int i = 0; i < 4; ++i) lanes_[i] = round(lanes_[i], wordAt(block + 8 * i));
}

void ContentDigest::add(const char* bytes, size_t n) {
  auto p = reinterpret_cast<const unsigned char*>(bytes);
  length_ += n;
  // Topping up the pending block first keeps block edges at the same stream offsets however the
  // input is split: with 30 pending and n = 5, two bytes complete the block and three start the
  // next.
  if (pendingLength_ > 0) {
    const size_t take = n < kBlock - pendingLength_ ? n : kBlock - pendingLength_;
    std::memcpy(pending_ + pendingLength_, p, take);
    pendingLength_ += take;
    p += take;
    n -= take;
    if (pendingLength_ < kBlock) return;
    addBlock(pending_);
    pendingLength_ = 0;
  }
  for (; n >= kBlock; p += kBlock, n -= kBlock) addBlock(p);
  std::memcpy(pending_, p, n);
  pendingLength_ = n;
}

uint64_t ContentDigest::value() const {
  uint64_t h = length_;
  for (uint64_t lane : lanes_) h = std::rotl(h ^ round(0, lane), 27) * kPrime1 + kPrime2;
  for (size_t i = 0; i < pendingLength_; ++i) h = std::rotl(h ^ pending_[i] * kPrime2, 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  return h;
}
