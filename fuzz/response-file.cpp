// Response-file reading and command-line composition on any file contents:
// the argument texts are the file's lines as an independent split gives
// them, and the command line is the tool, then each text and one blank.
#include <cstdint>
#include <string>
#include <vector>

#include "arguments.h"
#include "capture.h"

namespace {

std::vector<std::string> referenceSplit(const std::string& bytes) {
  std::vector<std::string> texts;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    bool broken = lf != std::string::npos;
    std::string line = bytes.substr(start, broken ? lf - start : std::string::npos);
    if (broken && !line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, line.find('\0'));
    if (!line.empty()) texts.push_back(line);
    start = broken ? lf + 1 : bytes.size();
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = writeInput("args.rsp", data, size);
  std::vector<std::string> argList;
  readResponseFile(path.c_str(), argList);
  std::remove(path.c_str());

  REQUIRE(argList == referenceSplit(bytes));
  const std::string tool = "c:\\tools\\xyz-elf-ld.exe ";
  std::string expected = tool;
  for (const std::string& text : argList) expected += text + " ";
  REQUIRE(composeCommandLine(tool, argList) == expected);
  return 0;
}
