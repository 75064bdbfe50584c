#include "models.h"

#include <cstring>

ModelConfig supportedModels[kModelCount] = {
    {"ZR4_PLUS", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
    {"BDX7100", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
    {"MTQ4421", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
    {"MTQ4423", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
    {"VEL7316", 0xFFF80000, 0, 0x0006A000, 0xFFFE0000, 0, 0x00018000},
    {"VEL7316_RMLDR", 0x00010000, 0, 0x00008000, 0xFFFE0000, 0, 0x00018000},
    {"PRN3318", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
    {"GHW8861", 0xFFF80000, 0, 0x0007E000, 0x06000000, 0, 0x00070000},
};

ModelConfig* findModel(const char* name) {
  for (ModelConfig& row : supportedModels) {
    // An empty row never matches, not even the empty name.
    if (row.ModelName[0] != '\0' && std::strcmp(row.ModelName, name) == 0)
      return &row;
  }
  return nullptr;
}

void selectModel(ModelConfig& row, ModelConfig& selected) {
  row.OsEnd = row.OsStart + row.MaxOsSize;
  row.ApplEnd = row.ApplStart + row.MaxApplSize;
  selected = row;
}
