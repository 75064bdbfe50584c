// The image header: validation against the model's region and the checksum.
#pragma once

#include <cstdint>
#include <string>

#include "loader.h"
#include "models.h"
#include "output.h"

struct ImageHeader {
  uint16_t step;
  uint32_t check_start;
  uint32_t check_end;  // the byte at check_end is not summed
};

// What is wrong with a header that failed the checks, for the model's
// region it was tested against: which bound lies where, or which field.
std::string headerFaultText(const HeaderFault& fault, const ModelConfig& model);

// Region offsets 18-31 of the image, little-endian.
ImageHeader readImageHeader(const LoadedImage& loaded);

// Validates the header and computes the checksum: Ok, or InvalidHeader after
// the diagnostic of every failed test. The header's fields and the checksum
// go to `info`.
StageEnd computeChecksum(const LoadedImage& loaded, const ModelConfig& selectedModel,
                            const Output& info, const Output& diagnostics,
                            uint16_t& checksum);
