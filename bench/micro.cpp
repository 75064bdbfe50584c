// Micro-benchmarks: the HEX loader (bytes of HEX text per second), the
// checksum walk, and command-line composition from 10^3 to 10^6 arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "header.h"
#include "loader.h"
#include "models.h"

namespace {

// A fully populated 504 KiB OS region in records of `perRecord` bytes.
std::string osRegionHex(unsigned perRecord) {
  std::string text = ":02000004FFF803\n";
  const unsigned size = 0x7E000;
  char line[600];
  for (unsigned offset = 0; offset < size; offset += perRecord) {
    unsigned n = size - offset < perRecord ? size - offset : perRecord;
    unsigned address = offset & 0xFFFF;
    if (offset && address == 0) {
      std::snprintf(line, sizeof line, ":02000004%04X%02X\n", 0xFFF8 + (offset >> 16),
                    (0x100 - ((6 + 0xFF + ((0xF8 + (offset >> 16)) & 0xFF)) & 0xFF)) & 0xFF);
      text += line;
    }
    int len = std::snprintf(line, sizeof line, ":%02X%04X00", n, address);
    for (unsigned i = 0; i < n; ++i)
      len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), "%02X",
                           (offset + i) * 7 & 0xFF);
    std::snprintf(line + len, sizeof line - static_cast<size_t>(len), "00\n");
    text += line;
  }
  return text + ":00000001FF\n";
}

void BM_Loader(benchmark::State& state) {
  const std::string text = osRegionHex(static_cast<unsigned>(state.range(0)));
  ModelConfig model{};
  selectModel(*findModel("ZR4_PLUS"), model);
  for (auto _ : state) {
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    LoadedImage loaded;
    bool ok = loadHexStream(file, model, false, loaded);
    std::fclose(file);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(loaded.image[0x1234]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Loader)->Arg(16)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
  std::vector<uint8_t> image(kImageSize, 0xA5);
  const auto step = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(sumImage(image.data(), 0, 0x7E000, step));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x7E000);
}
BENCHMARK(BM_Walk)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_Compose(benchmark::State& state) {
  std::vector<std::string> argList(static_cast<size_t>(state.range(0)), "m00001.o");
  for (auto _ : state)
    benchmark::DoNotOptimize(composeCommandLine("xyz-elf-ld.exe ", argList));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Compose)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
