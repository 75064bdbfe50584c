#include "models.h"

#include <cstring>

const ModelConfig* findModel(const char* name) {
  for (const ModelConfig& row : supportedModels) {
    // An empty row never matches, not even the empty name.
    if (row.ModelName[0] != '\0' && std::strcmp(row.ModelName, name) == 0) return &row;
  }
  return nullptr;
}
