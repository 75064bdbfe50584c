// Response-file reading and command-line composition on any file contents:
// the argument texts are the file's lines as an independent split gives
// them (after a UTF-8 byte-order mark; a file with a UTF-16 mark gives
// valid UTF-8 texts), and the command line is the tool, then each text and
// one blank.
#include <cstdint>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "utf8.h"
#include "support.h"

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

bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3
                   : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// UTF-16 LE without a mark, by the documented rule: an even size and a NUL
// in every odd byte of the first line, and no NUL in its even bytes.
bool unmarkedUtf16Le(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i + 1] != '\0' || bytes[i] == '\0') return false;
    if (bytes[i] == '\n') break;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = writeInput("args.rsp", data, size);
  std::vector<std::string> argList;
  REQUIRE(readResponseFile(path, argList));
  std::remove(path.c_str());

  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      unmarkedUtf16Le(bytes)) {
    for (const std::string& text : argList) REQUIRE(validUtf8(text));
    REQUIRE(argList == referenceSplit(responseFileText(bytes)));
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    // Each invalid byte becomes U+FFFD; line ends and NULs stay.
    for (const std::string& text : argList) REQUIRE(validUtf8(text));
    REQUIRE(argList == referenceSplit(withInvalidUtf8Replaced(bytes.substr(3))));
  } else {
    REQUIRE(argList == referenceSplit(bytes));
  }
  const std::string tool = "c:\\tools\\xyz-elf-ld.exe";
  std::string expected = tool + " ";
  for (const std::string& text : argList) expected += text + " ";
  REQUIRE(composeCommandLine({tool, argList}) == expected);
  return 0;
}
