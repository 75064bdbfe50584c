#include "arguments.h"

#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "gtest/gtest.h"
#include "quoting.h"
#include "test-files.h"

namespace {

std::vector<std::string> collect(const std::vector<std::string>& args) {
  return collectArguments(args);
}

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> argList;
  readResponseFile(writeTemp("f.rsp", bytes).c_str(), argList);
  return argList;
}

using Texts = std::vector<std::string>;

// Not "@" + name: GCC 12 at -O3 warns falsely about it (-Wrestrict).
std::string at(const std::string& name) { return std::string(1, '@').append(name); }

}  // namespace

TEST(Arguments, ResponseFilesExpandInPlaceOneLevel) {
  const std::string f = writeTemp("f", "x\n\ny z\n@f\n");
  EXPECT_EQ(collect({"a", at(f), "b", at(f)}),
            (Texts{"a", "x", "y z", "@f", "b", "x", "y z", "@f"}));
  // A file that cannot be read is forwarded as it stands, for the tool to
  // report; "@" alone names no file.
  const std::string missing = at(tempPath("missing"));
  EXPECT_EQ(collect({missing, "@", "c"}), (Texts{missing, "c"}));
  const std::string folder = tempPath("folder");
  std::filesystem::create_directories(pathFromUtf8(folder));
  EXPECT_EQ(collect({at(folder)}), Texts{at(folder)});
  EXPECT_EQ(collect({}), Texts{});
}

TEST(Arguments, ResponseFileLines) {
  const struct {
    std::string bytes;
    Texts texts;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n\r\n", {"one", "two"}},
      {"last", {"last"}},
      {"c\n\n", {"c"}},
      {"   \n\t\"q\" \n", {"   ", "\t\"q\" "}},
      {"a\rb\r\r\n\r", {"a\rb\r", "\r"}},
      {"x", {"x"}},
      {std::string(65535, 'y') + "\nz", {std::string(65535, 'y'), "z"}},
      {std::string("ab\0cd\n\0x\ny", 10), {"ab", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.bytes), c.texts) << c.bytes;

  // One line is one text at any length, across the reader's buffers.
  std::string longLine(300000, 'w');
  longLine[9998] = ' ';
  EXPECT_EQ(lines("a\n" + longLine + "\r\nb"), (Texts{"a", longLine, "b"}));
}

TEST(Arguments, ResponseFileEncodings) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"UTF-8 mark dropped", "\xEF\xBB\xBF" "a\xC3\xA9", "a\xC3\xA9"},
      {"UTF-16LE", std::string("\xFF\xFE" "a\0\xE9\0\x2F\x5E", 8), "a\xC3\xA9\xE5\xB8\xAF"},
      {"UTF-16BE", std::string("\xFE\xFF\0a\0\n", 6), "a\n"},
      // Beyond the BMP: one character from a surrogate pair, then the next.
      {"surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE" "b\0", 8), "\xF0\x9F\x98\x80" "b"},
      {"unpaired high", std::string("\xFF\xFE\x3D\xD8" "b\0", 6), "\xEF\xBF\xBD" "b"},
      {"unpaired low", std::string("\xFE\xFF\xDE\x00\0b", 6), "\xEF\xBF\xBD" "b"},
      {"last odd byte", std::string("\xFF\xFE" "a\0b", 5), "a\xEF\xBF\xBD"},
      {"UTF-8 mark, invalid bytes", "\xEF\xBB\xBF" "a\xFF" "b\xED\xA0\x80" "c\xC3",
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD"},
      // A sequence cut short by a plain byte.
      {"UTF-8 mark, cut sequence", "\xEF\xBB\xBF" "a\xC3" "b", "a\xEF\xBF\xBD" "b"},
      // An overlong form is three bad bytes, not one character.
      {"UTF-8 mark, overlong", "\xEF\xBB\xBF" "\xE0\x80\x80" "d",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "d"},
      // UTF-16 LE without a mark, as cmd /u writes it.
      {"UTF-16LE, no mark", std::string("m\0a\0i\0n\0.\0o\0\r\0\n\0", 16), "main.o\r\n"},
      // ... judged by the whole file, not by a first line in ASCII.
      {"UTF-16LE, no mark, later line not ASCII",
       std::string("a\0\r\0\n\0\xE5\x5D\x77\x51", 10), "a\r\n\xE5\xB7\xA5\xE5\x85\xB7"},
      {"odd size: no UTF-16", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"NUL in an even byte: no UTF-16", std::string("a\0\0\0", 4), std::string("a\0\0\0", 4)},
      {"no mark, valid UTF-8", "a\xC3\xA9\r\n", "a\xC3\xA9\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(responseFileText(c.bytes), c.text) << c.name;
}

// A response-file line gives the words the tool would read from the file
// itself (the GNU tools' @file rule), on Windows with backslash paths kept
// outside single quotes; nothing of the interpreter acts on them.
TEST(Arguments, ResponseFileLineSplits) {
  const struct {
    const char* line;
    Texts posix;    // Gnu
    Texts windows;  // WindowsFile
  } cases[] = {
      {"-c main.c", {"-c", "main.c"}, {"-c", "main.c"}},
      {"  a\t b  ", {"a", "b"}, {"a", "b"}},
      // CMake's and Ninja's forms: a string define, a blank path.
      {"-DV=\\\"1.2.3\\\" \"-DB=\\\"my board\\\"\"", {"-DV=\"1.2.3\"", "-DB=\"my board\""},
       {"-DV=\"1.2.3\"", "-DB=\"my board\""}},
      {"'-DV=\"1.2.3\"' -I'my sdk/inc'", {"-DV=\"1.2.3\"", "-Imy sdk/inc"},
       {"-DV=\"1.2.3\"", "-Imy sdk/inc"}},
      {"\"out dir/a.o\" \"\"", {"out dir/a.o", ""}, {"out dir/a.o", ""}},
      // Meson's form: every backslash doubled, the argument single-quoted
      // (an apostrophe as '"'"').
      {"'-DS=\"a\\\\b\"' '-DNL=\"x\\\\n\"' 'C:\\\\obj\\\\main.o'",
       {"-DS=\"a\\b\"", "-DNL=\"x\\n\"", "C:\\obj\\main.o"},
       {"-DS=\"a\\b\"", "-DNL=\"x\\n\"", "C:\\obj\\main.o"}},
      {"'a'\"'\"'b'", {"a'b"}, {"a'b"}},
      // A backslash keeps the next character, in double quotes too; Windows
      // paths written by hand keep theirs there.
      {"\"-DS=\\\"a\\qb\\\"\"", {"-DS=\"aqb\""}, {"-DS=\"a\\qb\""}},
      {"C:\\src\\main.o \\\\srv\\share\\l.a \"C:\\my dir\\\\\"",
       {"C:srcmain.o", "\\srvsharel.a", "C:my dir\\"},
       {"C:\\src\\main.o", "\\\\srv\\share\\l.a", "C:\\my dir\\"}},
      {"\"$HOME \\$ \\` \\\\ \\a\"", {"$HOME $ ` \\ a"}, {"$HOME \\$ \\` \\\\ \\a"}},
      // Nothing expanded, run, redirected or separated.
      {"$ORIGIN/../lib %WINDIR% `id` $(id) a;b a>b a|b *.o ~ #x",
       {"$ORIGIN/../lib", "%WINDIR%", "`id`", "$(id)", "a;b", "a>b", "a|b", "*.o", "~", "#x"},
       {"$ORIGIN/../lib", "%WINDIR%", "`id`", "$(id)", "a;b", "a>b", "a|b", "*.o", "~", "#x"}},
      // A quote left open ends with the line; "" inside quotes is a quote
      // on Windows.
      {"a \"b c", {"a", "b c"}, {"a", "b c"}},
      {"'x y", {"x y"}, {"x y"}},
      {"\"a\"\"b\" c", {"ab", "c"}, {"a\"b", "c"}},
      {"x\\", {"x\\"}, {"x\\"}},
      {"a\vb\fc", {"a", "b", "c"}, {"a\vb\fc"}},
  };
  for (const auto& c : cases) {
    Texts posix, windows;
    addResponseLines(c.line, posix, LineSplit::Gnu);
    addResponseLines(c.line, windows, LineSplit::WindowsFile);
    EXPECT_EQ(posix, c.posix) << c.line;
    EXPECT_EQ(windows, c.windows) << c.line;
  }
  Texts whole;
  addResponseLines("a \"b c\"\r\n\n", whole, LineSplit::Whole);
  EXPECT_EQ(whole, Texts{"a \"b c\""});
  EXPECT_EQ(lineSplit(Forwarding::Exact, ExeSuffix::Windows), LineSplit::WindowsFile);
  EXPECT_EQ(lineSplit(Forwarding::Exact, ExeSuffix::Posix), LineSplit::Gnu);
  EXPECT_EQ(lineSplit(Forwarding::Unquoted, ExeSuffix::Posix), LineSplit::Whole);
}

// Each quoting, read back by the split of the same rules, gives the
// argument as it was: the forms agree.
TEST(Arguments, QuotedArgumentsSplitBackToThemselves) {
  const char* args[] = {"", "a b", "-DV=\"1 2\"", "a\\\\\"b", "c:\\x y\\", "it's", "\"\"",
                        "a\\", "\\\"", "$x`y`", "tab\there", "\xC3\xA9 \xE5\xB7\xA5"};
  for (const char* arg : args) {
    Texts shell, windows;
    splitLine(shellQuoted(arg), LineSplit::Shell, shell);
    splitLine(crtQuoted(arg), LineSplit::Windows, windows);
    EXPECT_EQ(shell, Texts{arg}) << arg;
    EXPECT_EQ(windows, Texts{arg}) << arg;
  }
}
