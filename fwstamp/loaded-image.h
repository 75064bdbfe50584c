// The image of one flash region as the loader rebuilds it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "content-digest.h"
#include "hex-digits.h"

constexpr uint32_t kImageSize = 0x200000;
constexpr uint32_t kHeaderOffset = 0x10;  // the header's 16 bytes start here

class LoadedImage {
 public:
  // Takes the kImageSize bytes, each 0xFF. False when memory runs out.
  bool allocate();
  void release() { stored_.reset(); }
  bool allocated() const { return stored_ != nullptr; }

  // Decodes `count` bytes from 2 * count hex digits into offsets
  // first..first + count - 1, which the caller keeps inside the image.
  // False on a non-digit; the image is then released by the caller.
  // Inline: the loader calls it for every record.
  bool storeHex(uint32_t first, const char* digits, unsigned count) {
    if (count > 0) makePresent(first, first + count - 1);
    return decodeHexBytes(digits, count, stored_.get() + first, 0xFF);
  }
  void storeByte(uint32_t offset, uint8_t value) {
    stored_[offset] = static_cast<uint8_t>(value ^ 0xFF);
  }
  uint8_t byteAt(uint32_t offset) const {
    return static_cast<uint8_t>(stored_[offset] ^ 0xFF);
  }

  // The sum, modulo 65536, of the bytes at offset start, start + step, ...
  // below limit. The caller keeps limit <= kImageSize and step > 0.
  uint16_t sum(uint32_t start, uint32_t limit, uint16_t step) const;

  uint32_t segment = 0;
  uint32_t regionBase = 0;  // the address offset 0 stands for
  // A file without extended address records is taken as application data,
  // the region the region test tries first.
  bool inApplRegion = true;
  // The file offset of the header record: the one data record that wrote
  // all 16 bytes at offsets 0x10-0x1F, which no later record changed. None
  // when those bytes came from several records or from none.
  std::optional<uint64_t> headerRecordPos;
  // Whether any data record was read: a file without one is no HEX file.
  bool anyData = false;
  // What the image was built from: every byte the loader read of the file.
  ContentDigest fileContent;

 private:
  struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
  };
  // Each byte stored inverted (XOR 0xFF): zeroed memory, which the system
  // hands out without touching it, then reads as the 0xFF fill, and only the
  // pages the file writes are ever touched.
  std::unique_ptr<uint8_t[], FreeDeleter> stored_;

  // The image's pages are made present a 64 KiB block at a time, as the
  // file first writes into each: one call instead of a fault a page, which
  // costs most where faults are dear (virtual machines). Bit n: block n.
  static constexpr unsigned kBlockShift = 16;
  static_assert(kImageSize >> kBlockShift <= 32);
  uint32_t presentBlocks_ = 0;
  void makePresent(uint32_t first, uint32_t last) {
    const uint32_t firstBlock = first >> kBlockShift, lastBlock = last >> kBlockShift;
    const uint32_t wanted = 1u << firstBlock | 1u << lastBlock;
    if ((presentBlocks_ & wanted) != wanted) makeBlocksPresent(firstBlock, lastBlock);
  }
  void makeBlocksPresent(uint32_t firstBlock, uint32_t lastBlock);
};
