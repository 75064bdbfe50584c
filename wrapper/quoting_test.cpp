#include "quoting.h"

#include "gtest/gtest.h"

TEST(Quoting, OnlyAnExecutableThatNeedsItIsQuoted) {
  const struct {
    const char* toolCommand;
    const char* rest;  // the arguments after the toolCommand
    const char* cmd;
    const char* shell;
  } cases[] = {
      {"c:\\tools\\xyz-elf-ld.exe ", "-o a b ", "c:\\tools\\xyz-elf-ld.exe -o a b ",
       "'c:\\tools\\xyz-elf-ld.exe' -o a b "},
      {"./bin/xyz-elf-ld.exe ", "", "./bin/xyz-elf-ld.exe ", "./bin/xyz-elf-ld.exe "},
      {"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe ", "\"q\" a ",
       "\"\"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe\" \"q\" a \"",
       "'c:\\program files (x86)\\gnu\\xyz-elf-ld.exe' \"q\" a "},
      {"/opt/a&b/it's.exe ", "x ", "\"\"/opt/a&b/it's.exe\" x \"",
       "'/opt/a&b/it'\\''s.exe' x "},
      {"/opt/x=y/t@1.exe ", "", "\"\"/opt/x=y/t@1.exe\" \"", "'/opt/x=y/t@1.exe' "},
      // One character that needs quoting is enough.
      {"/a b/t.exe ", "", "\"\"/a b/t.exe\" \"", "'/a b/t.exe' "},
      {"/a\tb/t.exe ", "", "\"\"/a\tb/t.exe\" \"", "'/a\tb/t.exe' "},
      {"/a^b/t.exe ", "", "\"\"/a^b/t.exe\" \"", "'/a^b/t.exe' "},
      {"/a|b/t.exe ", "", "\"\"/a|b/t.exe\" \"", "'/a|b/t.exe' "},
      // cmd.exe's other separators; the shell takes , and = as they are.
      {"c:\\doe,john\\t.exe ", "", "\"\"c:\\doe,john\\t.exe\" \"", "'c:\\doe,john\\t.exe' "},
      {"/a;b/t.exe ", "", "\"\"/a;b/t.exe\" \"", "'/a;b/t.exe' "},
      {"/a=b/t.exe ", "", "\"\"/a=b/t.exe\" \"", "'/a=b/t.exe' "},
      {"/a,b/t.exe ", "", "\"\"/a,b/t.exe\" \"", "/a,b/t.exe "},
  };
  for (const auto& c : cases) {
    std::string line = std::string(c.toolCommand) + c.rest;
    EXPECT_EQ(cmdCommandLine(c.toolCommand, line), c.cmd);
    EXPECT_EQ(shellCommandLine(c.toolCommand, line), c.shell);
  }
}
