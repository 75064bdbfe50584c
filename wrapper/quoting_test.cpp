#include "quoting.h"

#include "gtest/gtest.h"

TEST(Quoting, OnlyAnExecutableThatNeedsItIsQuoted) {
  const struct {
    Command command;
    const char* cmd;
    const char* direct;
    const char* shell;
  } cases[] = {
      {{"c:\\tools\\xyz-elf-ld.exe", {"-o", "a", "b"}}, "c:\\tools\\xyz-elf-ld.exe -o a b ",
       "c:\\tools\\xyz-elf-ld.exe -o a b ", "'c:\\tools\\xyz-elf-ld.exe' -o a b "},
      {{"./bin/xyz-elf-ld.exe", {}}, "./bin/xyz-elf-ld.exe ", "./bin/xyz-elf-ld.exe ",
       "./bin/xyz-elf-ld.exe "},
      {{"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe", {"\"q\"", "a"}},
       "\"\"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe\" \"q\" a \"",
       "\"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe\" \"q\" a ",
       "'c:\\program files (x86)\\gnu\\xyz-elf-ld.exe' \"q\" a "},
      {{"/opt/a&b/it's.exe", {"x"}}, "\"\"/opt/a&b/it's.exe\" x \"",
       "\"/opt/a&b/it's.exe\" x ", "'/opt/a&b/it'\\''s.exe' x "},
      {{"/opt/x=y/t@1.exe", {}}, "\"\"/opt/x=y/t@1.exe\" \"", "\"/opt/x=y/t@1.exe\" ",
       "'/opt/x=y/t@1.exe' "},
      // One character that needs quoting is enough.
      {{"/a b/t.exe", {}}, "\"\"/a b/t.exe\" \"", "\"/a b/t.exe\" ", "'/a b/t.exe' "},
      {{"/a\tb/t.exe", {}}, "\"\"/a\tb/t.exe\" \"", "\"/a\tb/t.exe\" ", "'/a\tb/t.exe' "},
      {{"/a^b/t.exe", {}}, "\"\"/a^b/t.exe\" \"", "\"/a^b/t.exe\" ", "'/a^b/t.exe' "},
      {{"/a|b/t.exe", {}}, "\"\"/a|b/t.exe\" \"", "\"/a|b/t.exe\" ", "'/a|b/t.exe' "},
      // cmd.exe's other separators; the shell takes , and = as they are.
      {{"c:\\doe,john\\t.exe", {}}, "\"\"c:\\doe,john\\t.exe\" \"", "\"c:\\doe,john\\t.exe\" ",
       "'c:\\doe,john\\t.exe' "},
      {{"/a;b/t.exe", {}}, "\"\"/a;b/t.exe\" \"", "\"/a;b/t.exe\" ", "'/a;b/t.exe' "},
      {{"/a=b/t.exe", {}}, "\"\"/a=b/t.exe\" \"", "\"/a=b/t.exe\" ", "'/a=b/t.exe' "},
      {{"/a,b/t.exe", {}}, "\"\"/a,b/t.exe\" \"", "\"/a,b/t.exe\" ", "/a,b/t.exe "},
      // @ alone needs cmd.exe's quotes; a byte of a UTF-8 character is
      // plain to the shell.
      {{"/a@b/t.exe", {}}, "\"\"/a@b/t.exe\" \"", "\"/a@b/t.exe\" ", "/a@b/t.exe "},
      {{"/opt/\x80/t.exe", {}}, "/opt/\x80/t.exe ", "/opt/\x80/t.exe ", "/opt/\x80/t.exe "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cmdCommandLine(c.command), c.cmd);
    EXPECT_EQ(directCommandLine(c.command), c.direct);
    EXPECT_EQ(shellCommandLine(c.command), c.shell);
  }
}

TEST(Quoting, ComposeAppendsEachTextAndABlank) {
  EXPECT_EQ(composeCommandLine({"t.exe", {}}), "t.exe ");
  EXPECT_EQ(composeCommandLine({"t.exe", {"a", "x", "y z", "", "b"}}), "t.exe a x y z  b ");
  EXPECT_EQ(composeCommandLine({"c:\\tools\\xyz-elf-gcc.exe",
                                {std::string(17, ' '), "-o", "out.elf"}}),
            "c:\\tools\\xyz-elf-gcc.exe" + std::string(19, ' ') + "-o out.elf ");
}
