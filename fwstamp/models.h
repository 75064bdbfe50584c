// The built-in table of device models: constant data, the region ends
// computed from the starts and sizes when the program is compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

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
constexpr ModelConfig modelRow(std::string_view name, uint32_t osStart, uint32_t maxOsSize,
                               uint32_t applStart, uint32_t maxApplSize) {
  ModelConfig row{};
  for (size_t i = 0; i < name.size() && i + 1 < sizeof row.ModelName; ++i)
    row.ModelName[i] = name[i];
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

// The first row whose name equals `name` exactly, or nullptr.
const ModelConfig* findModel(const char* name);
