// The built-in table of device models: constant data, the region ends
// computed from the starts and sizes when the program is compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "loaded-image.h"

struct ModelConfig {
  char ModelName[32];  // NUL-terminated; an empty name marks an unlisted row
  uint32_t OsStart;
  uint32_t OsEnd;  // OsStart + MaxOsSize
  uint32_t MaxOsSize;
  uint32_t ApplStart;
  uint32_t ApplEnd;  // ApplStart + MaxApplSize
  uint32_t MaxApplSize;
};

// One row as the table is written: the name, and each region's start and size.
// A name of more than 31 characters stops the build (a throw in a constant
// expression), rather than being cut.
constexpr ModelConfig modelRow(std::string_view name, uint32_t osStart, uint32_t maxOsSize,
                               uint32_t applStart, uint32_t maxApplSize) {
  ModelConfig row{};
  if (name.size() + 1 > sizeof row.ModelName) throw "a model name has at most 31 characters";
  for (size_t i = 0; i < name.size(); ++i) row.ModelName[i] = name[i];
  row.OsStart = osStart;
  row.MaxOsSize = maxOsSize;
  row.OsEnd = osStart + maxOsSize;
  row.ApplStart = applStart;
  row.MaxApplSize = maxApplSize;
  row.ApplEnd = applStart + maxApplSize;
  return row;
}

inline constexpr ModelConfig supportedModels[] = {
    modelRow("ZR4_PLUS", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
    modelRow("BDX7100", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
    modelRow("MTQ4421", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
    modelRow("MTQ4423", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
    modelRow("VEL7316", 0xFFF80000, 0x0006A000, 0xFFFE0000, 0x00018000),
    modelRow("VEL7316_RMLDR", 0x00010000, 0x00008000, 0xFFFE0000, 0x00018000),
    modelRow("PRN3318", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
    modelRow("GHW8861", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000),
};
inline constexpr size_t kModelCount = std::size(supportedModels);

// What the loader and the header checks rely on, checked when the table is
// compiled: every name given and unique; each region starting on a 64 KiB
// boundary (an extended address record names whole segments), no larger
// than the 2 MiB image, and ending within 32 bits.
constexpr bool modelTableIsSound() {
  constexpr uint32_t kSegment = 0x10000;
  for (size_t i = 0; i < kModelCount; ++i) {
    const ModelConfig& row = supportedModels[i];
    const std::string_view name = row.ModelName;
    if (name.empty()) return false;
    for (size_t k = 0; k < i; ++k)
      if (name == std::string_view(supportedModels[k].ModelName)) return false;
    for (auto [start, size] : {std::pair{row.OsStart, row.MaxOsSize}, std::pair{row.ApplStart, row.MaxApplSize}})
      if (start % kSegment != 0 || size > kImageSize || uint64_t{start} + size > 0x100000000u) return false;
  }
  return true;
}
static_assert(modelTableIsSound(), "a model row breaks a rule of the table (models.h)");

// The first row whose name equals `name` exactly, or nullptr.
const ModelConfig* findModel(const char* name);
