// Rebuilds one flash region's image from an Intel HEX file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "models.h"

constexpr uint32_t kImageSize = 0x200000;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct LoadedImage {
  std::unique_ptr<uint8_t[], FreeDeleter> image;  // kImageSize bytes
  uint32_t segment = 0;
  uint32_t regionBase = 0;  // the address image[0] stands for
  // A file without extended address records is taken as application data,
  // the region the region test tries first.
  bool inApplRegion = true;
};

// Opens, loads and closes the file. Prints its failure message and returns
// false on failure.
bool loadHexImage(const char* hexFileName, const ModelConfig& selectedModel,
                  bool printExtraInfo, LoadedImage& loaded);

// The same on an open stream, which stays open.
bool loadHexStream(FILE* file, const ModelConfig& selectedModel,
                   bool printExtraInfo, LoadedImage& loaded);
