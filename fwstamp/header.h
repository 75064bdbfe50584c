// The image header: validation against the model's region and the checksum.
#pragma once

#include <cstdint>

#include "loader.h"
#include "models.h"

struct ImageHeader {
  uint16_t step;
  uint32_t check_start;
  uint32_t check_end;  // the byte at check_end is not summed
};

// Region offsets 18-31 of the image, little-endian.
ImageHeader readImageHeader(const LoadedImage& loaded);

// Sums the image bytes at offset = start, start + step, ... below limit,
// modulo 65536; `stored` holds them inverted, as LoadedImage does. The
// caller keeps limit <= the image size and step > 0.
uint16_t sumImage(const uint8_t* stored, uint32_t start, uint32_t limit,
                  uint16_t step);

// Validates the header and computes the checksum: Ok, or InvalidHeader
// (with -Q after the diagnostics of every failed test).
StageResult computeChecksum(const LoadedImage& loaded,
                            const ModelConfig& selectedModel, bool printInfo,
                            bool printExtraInfo, uint16_t& checksum);
