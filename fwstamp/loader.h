// Rebuilds one flash region's image from an Intel HEX file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "models.h"
#include "stage-result.h"

constexpr uint32_t kImageSize = 0x200000;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct LoadedImage {
  // kImageSize bytes, each stored inverted (XOR 0xFF): zeroed memory, which
  // the system hands out without touching it, then reads as the 0xFF fill,
  // and only the pages the file writes are ever touched.
  std::unique_ptr<uint8_t[], FreeDeleter> image;
  uint32_t segment = 0;
  uint32_t regionBase = 0;  // the address image[0] stands for
  // A file without extended address records is taken as application data,
  // the region the region test tries first.
  bool inApplRegion = true;

  uint8_t byteAt(uint32_t offset) const {
    return static_cast<uint8_t>(image[offset] ^ 0xFF);
  }
};

// Loads the open stream, which stays open. On failure the image is
// released.
StageResult loadHexStream(FILE* file, const ModelConfig& selectedModel,
                          bool printExtraInfo, LoadedImage& loaded);

// The same on the named file, which it opens and closes.
StageResult loadHexImage(const char* hexFileName, const ModelConfig& selectedModel,
                         bool printExtraInfo, LoadedImage& loaded);
