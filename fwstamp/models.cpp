#include "models.h"

#include <cstring>

// Here, once for the program, not in every file that includes the table.
static_assert(modelTableKeepsTheRules<supportedModels>(), "the model table (models.h)");

const ModelConfig* findModel(const char* name) {
  for (const ModelConfig& row : supportedModels) {
    // An empty row never matches, not even the empty name.
    if (row.ModelName[0] != '\0' && std::strcmp(row.ModelName, name) == 0) return &row;
  }
  return nullptr;
}
