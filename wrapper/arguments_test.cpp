#include "arguments.h"

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "test-files.h"

namespace {

std::vector<std::string> collect(std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("w-wrapper.exe")};
  for (std::string& a : args) argv.push_back(a.data());
  std::vector<std::string> argList;
  collectArguments(static_cast<int>(argv.size()), argv.data(), argList);
  return argList;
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
  std::filesystem::create_directories(folder);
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

TEST(Arguments, ComposeAppendsEachTextAndABlank) {
  EXPECT_EQ(composeCommandLine("t.exe ", {}), "t.exe ");
  EXPECT_EQ(composeCommandLine("t.exe ", {"a", "x", "y z", "", "b"}),
            "t.exe a x y z  b ");
  EXPECT_EQ(composeCommandLine("c:\\tools\\xyz-elf-gcc.exe ",
                               {std::string(17, ' '), "-o", "out.elf"}),
            "c:\\tools\\xyz-elf-gcc.exe" + std::string(19, ' ') +
                "-o out.elf ");
}
