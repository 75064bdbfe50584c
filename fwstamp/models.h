// The built-in table of device models and the selection of one of them.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModelConfig {
  char ModelName[32];  // NUL-terminated; an empty name marks an unlisted row
  uint32_t OsStart;
  uint32_t OsEnd;  // OsStart + MaxOsSize, computed on selection
  uint32_t MaxOsSize;
  uint32_t ApplStart;
  uint32_t ApplEnd;  // ApplStart + MaxApplSize, computed on selection
  uint32_t MaxApplSize;
};

constexpr size_t kModelCount = 8;
extern ModelConfig supportedModels[kModelCount];

// The first row whose name equals `name` exactly, or nullptr.
ModelConfig* findModel(const char* name);

// Computes the row's region ends, then copies the whole row into `selected`.
void selectModel(ModelConfig& row, ModelConfig& selected);
