#include "cli.h"

#include <cstdio>
#include <cstring>

#include "header.h"
#include "insert.h"
#include "loader.h"
#include "models.h"
#include "platform.h"

namespace {

constexpr const char* kVersion = "KQT51470";

void printUsage() {
  std::printf("Tarnwell Devices Ltd.\n");
  std::printf("ZR4+ / VEL7316 Checksum Tool.\n");
  std::printf("Version: %s \n", kVersion);
  std::printf("Usage fwstamp -m <model name> <filename> \n");
  std::printf("    -q Output usefull information \n");
  std::printf("    -m Model Name\n");
  std::printf("       Supported Models\n");
  for (const ModelConfig& row : supportedModels)
    if (row.ModelName[0] != '\0') std::printf("       %s\n", row.ModelName);
}

void printModelReport(const char* name, const ModelConfig& m) {
  std::printf(" Model Name:    %s\n", name);
  std::printf(" OSStart:       0x%08X\n", m.OsStart);
  std::printf(" OSEnd:         0x%08X\n", m.OsEnd);
  std::printf(" MaxOsSize:     0x%08X\n", m.MaxOsSize);
  std::printf(" ApplStart:     0x%08X\n", m.ApplStart);
  std::printf(" ApplEnd:       0x%08X\n", m.ApplEnd);
  std::printf(" MaxApplSize:   0x%08X\n", m.MaxApplSize);
}

}  // namespace

int runFwstamp(int argc, char** argv) {
  bool printInfo = false;
  bool printExtraInfo = false;
  ModelConfig selectedModel{};
  const char* candidate = nullptr;

  if (argc < 2) {
    printUsage();
    return -1;
  }
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-q") == 0) {
      printInfo = true;
      std::printf(" Printing Information Selected\n");
    }
    if (std::strcmp(arg, "-Q") == 0) {
      printExtraInfo = true;
      std::printf(" Printing Extra Information Selected\n");
    }
    if (std::strcmp(arg, "-m") == 0) {
      ModelConfig* row = i + 1 < argc ? findModel(argv[i + 1]) : nullptr;
      if (!row) {
        std::fflush(stdout);
        std::fprintf(stderr, "Failed to load model configuration.");
        return 1;
      }
      selectModel(*row, selectedModel);
      if (printInfo) printModelReport(argv[i + 1], selectedModel);
      ++i;  // the model name is consumed
    } else {
      candidate = arg;
    }
  }
  if (!candidate) {
    printUsage();
    return -1;
  }
  const char* hexFileName = candidate;  // held whole, at any length

  // One open file from loading to the final write: the file summed is the
  // file stamped, even when another one is renamed over its name meanwhile.
  HexFile file = openHexFile(hexFileName);
  if (!file.stream) {
    std::printf("Cannot open file\n");
    return -1;
  }
  LoadedImage loaded;
  uint16_t checksum = 0;
  if (!loadHexStream(file.stream, selectedModel, printExtraInfo, loaded) ||
      !computeChecksum(loaded, selectedModel, printInfo, printExtraInfo,
                       checksum)) {
    std::fclose(file.stream);
    return -1;
  }
  loaded.image.reset();
  const uint32_t regionStart =
      loaded.inApplRegion ? selectedModel.ApplStart : selectedModel.OsStart;
  return insertChecksum(file, hexFileName, checksum, regionStart, printInfo);
}
