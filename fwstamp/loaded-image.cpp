#include "loaded-image.h"

#include "platform.h"

bool LoadedImage::allocate() {
  stored_.reset(static_cast<uint8_t*>(std::calloc(kImageSize, 1)));
  presentBlocks_ = 0;
  return allocated();
}

void LoadedImage::makeBlocksPresent(uint32_t firstBlock, uint32_t lastBlock) {
  for (uint32_t block = firstBlock; block <= lastBlock; ++block) {
    if (presentBlocks_ & 1u << block) continue;
    presentBlocks_ |= 1u << block;
    prefaultForWriting(stored_.get() + (block << kBlockShift), size_t{1} << kBlockShift);
  }
}

uint16_t LoadedImage::sum(uint32_t start, uint32_t limit, uint16_t step) const {
  const uint8_t* stored = stored_.get();
  if (step == 1) {
    // The common dense walk, in a form the compiler vectorises: the sum of
    // n inverted bytes is 255 n minus the sum of the stored ones.
    uint32_t wide = 0;
    for (uint32_t offset = start; offset < limit; ++offset) wide += stored[offset];
    return static_cast<uint16_t>(255u * (limit > start ? limit - start : 0) - wide);
  }
  uint16_t total = 0;
  for (uint32_t offset = start; offset < limit; offset += step)
    total = static_cast<uint16_t>(total + (stored[offset] ^ 0xFF));
  return total;
}
