// Micro-benchmarks: the HEX loader (bytes of HEX text per second), the
// checksum walk, command-line composition from 10^3 to 10^6 arguments, and
// a 100 MB response file made into each interpreter's line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "header.h"
#include "loader.h"
#include "models.h"
#include "quoting.h"

namespace {

// One record line; the loader does not read record checksums, so "00".
void appendRecord(std::string& text, unsigned type, unsigned address,
                  const uint8_t* data, unsigned n) {
  char line[600];
  int len = std::snprintf(line, sizeof line, ":%02X%04X%02X", n, address, type);
  for (unsigned i = 0; i < n; ++i)
    len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), "%02X", data[i]);
  text.append(line, static_cast<size_t>(len));
  text += "00\n";
}

// A fully populated 504 KiB OS region in records of `perRecord` bytes.
std::string osRegionHex(unsigned perRecord) {
  const unsigned size = 0x7E000;
  std::vector<uint8_t> image(size);
  for (unsigned i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7);
  std::string text;
  for (unsigned offset = 0, n; offset < size; offset += n) {
    const unsigned address = offset & 0xFFFF;
    if (address == 0) {
      const unsigned segment = 0xFFF8 + (offset >> 16);
      const uint8_t value[] = {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)};
      appendRecord(text, 4, 0, value, 2);
    }
    n = std::min({perRecord, size - offset, 0x10000 - address});
    appendRecord(text, 0, address, image.data() + offset, n);
  }
  return text + ":00000001FF\n";
}

void BM_Loader(benchmark::State& state) {
  const std::string text = osRegionHex(static_cast<unsigned>(state.range(0)));
  ModelConfig model{};
  model = *findModel("ZR4_PLUS");
  for (auto _ : state) {
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    LoadedImage loaded;
    bool ok = loadHexStream(file, model, Output(), loaded) == StageResult::Ok;
    std::fclose(file);
    if (!ok) state.SkipWithError("the generated file does not load");
    benchmark::DoNotOptimize(loaded.byteAt(0x1234));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Loader)->Arg(16)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
  LoadedImage image;
  image.allocate();
  for (uint32_t i = 0; i < 0x7E000; ++i) image.storeByte(i, 0xA5);
  const auto step = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(image.sum(0, 0x7E000, step));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x7E000);
}
BENCHMARK(BM_Walk)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_Compose(benchmark::State& state) {
  const Command command{"xyz-elf-ld.exe",
                        std::vector<std::string>(static_cast<size_t>(state.range(0)), "m00001.o")};
  for (auto _ : state) benchmark::DoNotOptimize(composeCommandLine(command));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Compose)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A 100 MB response file of generator-style lines (a string define, a
// folder with a blank, objects) made into a command line: 0 as the
// unquoted forwarding does (lines whole, composed), 1 split as a GNU tool
// reads its @file and quoted for /bin/sh, 2 split as Windows reads response
// files and quoted and escaped for cmd.exe.
void BM_ResponseFileToLine(benchmark::State& state) {
  const std::string line = "-DV=\\\"1.2.3\\\" \"-I/my sdk/include\" -O2 m00001.o m00002.o\n";
  std::string text;
  while (text.size() < 100'000'000) text += line;
  const auto kind = state.range(0);
  const LineSplit split = kind == 0 ? LineSplit::Whole : kind == 1 ? LineSplit::Gnu
                                                                   : LineSplit::WindowsFile;
  for (auto _ : state) {
    Command command{"xyz-elf-ld.exe", {}, kind == 0 ? Forwarding::Unquoted : Forwarding::Exact};
    addResponseLines(text, command.arguments, split);
    benchmark::DoNotOptimize(kind == 2 ? cmdCommandLine(command) : shellCommandLine(command));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ResponseFileToLine)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
