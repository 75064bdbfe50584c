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

// What the loader and the header checks rely on, checked when a table is
// compiled (models.cpp checks the built-in one): every name given and
// unique; each region starting on a 64 KiB boundary (an extended address
// record names whole segments), no larger than the 2 MiB image, and ending
// within 32 bits. A row that breaks a rule stops the build once, with the
// rule's words and the row's index in the compiler's note
// (modelRowKeepsTheRules<supportedModels, 4>(4): the row's index, counting
// from 0).
template <const auto& table, size_t row>
constexpr bool modelRowKeepsTheRules(size_t index) {
  constexpr uint32_t kSegment = 0x10000;
  const ModelConfig& r = table[index];
  const std::string_view name = r.ModelName;
  if (name.empty()) throw "model row: the name is empty";
  for (size_t k = 0; k < index; ++k)
    if (name == std::string_view(table[k].ModelName)) throw "model row: an earlier row has this name";
  for (auto [start, size] : {std::pair{r.OsStart, r.MaxOsSize}, std::pair{r.ApplStart, r.MaxApplSize}}) {
    if (start % kSegment != 0) throw "model row: a region does not start on a 64 KiB boundary";
    if (size > kImageSize) throw "model row: a region is larger than the 2 MiB image";
    if (uint64_t{start} + size > 0x100000000u) throw "model row: a region ends beyond 32 bits";
  }
  return true;
}

// The row's index both as a template argument and as an argument, as the
// compilers show one or the other in their notes.
template <const auto& table, size_t... rows>
constexpr bool modelTableKeepsTheRules(std::index_sequence<rows...>) {
  return (modelRowKeepsTheRules<table, rows>(rows) && ...);
}

template <const auto& table>
constexpr bool modelTableKeepsTheRules() {
  return modelTableKeepsTheRules<table>(std::make_index_sequence<std::size(table)>());
}

// The first row whose name equals `name` exactly, or nullptr.
const ModelConfig* findModel(const char* name);
