// Response-file reading and the command lines made of it, on any file
// contents, through the wrapper's own functions: the texts of each split
// hold no line end, no NUL and are never empty where whole lines are kept;
// every word, quoted for the shell or for a Windows C runtime, splits back
// to itself by the same rules; the shell's line splits back into the words;
// and cmd.exe's line, its escaping carets taken away as cmd.exe does (a
// caret outside its quotes makes the next character plain), is the line the
// tool gets started directly, whether every quote flips cmd.exe's quoting or
// only one that another follows. Files with a byte-order mark give valid UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "quoting.h"
#include "support.h"
#include "utf8.h"

namespace {

using Texts = std::vector<std::string>;

// How a reader of cmd.exe's line tells its quoting: every quote flips it
// (the documented rule), or a quote opens it only where another follows on
// the line (a reader that looks ahead, as Wine's cmd.exe does).
enum class QuoteReading { Flip, LookAhead };

// What cmd.exe passes on of a line: carets outside its quotes dropped, the
// character after each kept.
std::string cmdUnescaped(const std::string& line, QuoteReading reading) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = quoted ? false
                      : reading == QuoteReading::Flip || line.find('"', i + 1) != std::string::npos;
    if (!quoted && line[i] == '^' && i + 1 < line.size()) ++i;
    out += line[i];
  }
  return out;
}

void checkWords(const Texts& words, LineSplit split) {
  for (const std::string& word : words) {
    REQUIRE(word.find('\0') == std::string::npos);
    Texts back;
    splitLine(split == LineSplit::Shell ? shellQuoted(word) : crtQuoted(word), split, back);
    REQUIRE(back == Texts{word});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = writeInput("args.rsp", data, size);
  Texts lines;
  REQUIRE(readResponseFile(path, lines));
  std::remove(path.c_str());
  const bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                      bytes.starts_with("\xEF\xBB\xBF");
  for (const std::string& text : lines) {
    REQUIRE(!text.empty());
    REQUIRE(text.find_first_of(std::string("\n\0", 2)) == std::string::npos);
    if (marked) REQUIRE(isValidUtf8(text));
  }
  const std::string tool = "c:\\tools\\xyz-elf-ld.exe";
  std::string expected = tool + " ";
  for (const std::string& text : lines) expected += text + " ";
  REQUIRE(composeCommandLine({tool, lines, Forwarding::Unquoted}) == expected);

  const std::string text = responseFileText(bytes);
  // The words each platform's reader gives, on the line each platform makes.
  for (LineSplit reader : {LineSplit::Gnu, LineSplit::WindowsFile}) {
    Texts words;
    addResponseLines(text, words, reader);
    const LineSplit split = reader == LineSplit::Gnu ? LineSplit::Shell : LineSplit::Windows;
    checkWords(words, split);
    const Command command{tool, words};
    if (split == LineSplit::Shell) {
      Texts back;
      splitLine(shellCommandLine(command), LineSplit::Shell, back);
      REQUIRE(!back.empty() && Texts(back.begin() + 1, back.end()) == words);
    } else if (cmdCarries(command)) {
      // Whichever way cmd.exe reads its quoting.
      for (QuoteReading reading : {QuoteReading::Flip, QuoteReading::LookAhead})
        REQUIRE(cmdUnescaped(cmdCommandLine(command), reading) == directCommandLine(command));
    }
  }
  return 0;
}
