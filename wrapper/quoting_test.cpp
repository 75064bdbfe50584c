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
      {{"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe", {"-DQ=1", "a"}},
       "\"\"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe\" -DQ=1 a \"",
       "\"c:\\program files (x86)\\gnu\\xyz-elf-ld.exe\" -DQ=1 a ",
       "'c:\\program files (x86)\\gnu\\xyz-elf-ld.exe' -DQ=1 a "},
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

// One argument on each line: what the tool's C runtime, /bin/sh and cmd.exe
// (the line after /c) are given so that the tool gets it unchanged. cmd.exe,
// by its documented parsing: every quote character opens or closes its own
// quoting, escaped for the C runtime or not; outside it a caret makes the
// next character literal and is dropped; inside it nothing but % is acted
// on.
TEST(Quoting, EachArgumentArrivesAsItStands) {
  const struct {
    const char* arg;
    const char* crt;
    const char* shell;
    const char* cmd;  // the tool's line less "t.exe " and the last blank
  } cases[] = {
      {"-DX=1", "-DX=1", "-DX=1", "-DX=1"},
      {"c:\\my\\dir\\", "c:\\my\\dir\\", "'c:\\my\\dir\\'", "c:\\my\\dir\\"},
      {"", "\"\"", "''", "\"\""},
      {"a b", "\"a b\"", "'a b'", "\"a b\""},
      {"a\tb", "\"a\tb\"", "'a\tb'", "\"a\tb\""},
      {"-DV=\"1.2.3\"", "\"-DV=\\\"1.2.3\\\"\"", "'-DV=\"1.2.3\"'", "\"-DV=\\\"1.2.3\\\"\""},
      {"-DB=\"my board\"", "\"-DB=\\\"my board\\\"\"", "'-DB=\"my board\"'",
       "\"-DB=\\\"my board\\\"\""},
      // Backslashes before a quote, and before the closing quote, doubled.
      {"a\\\"b", "\"a\\\\\\\"b\"", "'a\\\"b'", "\"a\\\\\\\"b\""},
      {"c:\\my dir\\", "\"c:\\my dir\\\\\"", "'c:\\my dir\\'", "\"c:\\my dir\\\\\""},
      {"it's", "it's", "'it'\\''s'", "it's"},
      // Outside cmd.exe's quoting each of &|<>()^ gets a caret ...
      {"-IC:\\R&D\\inc", "-IC:\\R&D\\inc", "'-IC:\\R&D\\inc'", "-IC:\\R^&D\\inc"},
      {"-DMASK=1<<4", "-DMASK=1<<4", "'-DMASK=1<<4'", "-DMASK=1^<^<4"},
      {"a>b", "a>b", "'a>b'", "a^>b"},
      {"a|b;c", "a|b;c", "'a|b;c'", "a^|b;c"},
      {"x^y", "x^y", "'x^y'", "x^^y"},
      {"f(x)", "f(x)", "'f(x)'", "f^(x^)"},
      // ... inside it none: a caret there would reach the tool.
      {"a & b", "\"a & b\"", "'a & b'", "\"a & b\""},
      {"$(touch X)", "\"$(touch X)\"", "'$(touch X)'", "\"$(touch X)\""},
      {"$(id)", "$(id)", "'$(id)'", "$^(id^)"},
      {"`hostname`", "`hostname`", "'`hostname`'", "`hostname`"},
      {"$ORIGIN/../lib", "$ORIGIN/../lib", "'$ORIGIN/../lib'", "$ORIGIN/../lib"},
      {"*.o", "\"*.o\"", "'*.o'", "\"*.o\""},
      {"a?", "\"a?\"", "'a?'", "\"a?\""},
      {"~/x", "~/x", "'~/x'", "~/x"},
      {"#c", "#c", "'#c'", "#c"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crtQuoted(c.arg), c.crt) << c.arg;
    EXPECT_EQ(shellQuoted(c.arg), c.shell) << c.arg;
    const Command command{"t.exe", {c.arg}};
    EXPECT_TRUE(cmdCarries(command)) << c.arg;
    EXPECT_EQ(cmdCommandLine(command), std::string("t.exe ") + c.cmd + " ") << c.arg;
    EXPECT_EQ(directCommandLine(command), std::string("t.exe ") + c.crt + " ") << c.arg;
    EXPECT_EQ(shellCommandLine(command), std::string("t.exe ") + c.shell + " ") << c.arg;
  }
  // A quoted path: one more pair around cmd.exe's line, which /c strips.
  EXPECT_EQ(cmdCommandLine({"c:\\a b\\t.exe", {"x y", "&"}}),
            "\"\"c:\\a b\\t.exe\" \"x y\" ^& \"");
}

TEST(Quoting, CmdCannotCarryPercentBangOrALineEnd) {
  for (const char* arg : {"%WINDIR%", "-DFMT=\"%d\"", "a!b!", "a\nb", "a\rb"}) {
    EXPECT_FALSE(cmdCarries({"t.exe", {"x", arg}})) << arg;
    EXPECT_TRUE(cmdCarries({"t.exe", {"x", arg}, Forwarding::Unquoted})) << arg;
  }
  EXPECT_FALSE(cmdCarries({"c:\\100%\\t.exe", {}}));
}

// A quote in a text, with &|<>()^ anywhere on the line: the documented
// reading (every quote flips) and Wine's (a quote closes only where another
// follows) put a caret in different places, so cmd.exe gets no such line.
// A quote in the tool's path (a POSIX folder) likewise.
TEST(Quoting, CmdCarriesNoLineItsReadersSplitDifferently) {
  using Texts = std::vector<std::string>;
  const Texts uncarried[] = {
      {"-DXOR=\"a^b\""}, {"-DVER=\"1.2(rc1)\""}, {"-DX=\"(4*1024)\""}, {"\")"}, {"\"^\""},
      {"\"a&b"},         {"-DV=\"1\"", "a|b"},    {"x>y", "\""},
  };
  for (const Texts& args : uncarried) {
    EXPECT_FALSE(cmdCarries({"t.exe", args})) << args[0];
    EXPECT_TRUE(cmdCarries({"t.exe", args, Forwarding::Unquoted})) << args[0];
  }
  EXPECT_FALSE(cmdCarries({"c:\\a(b)\\t.exe", {"-DV=\"1\""}}));
  EXPECT_FALSE(cmdCarries({"/src/d\"q dir/t", {"x"}}));
  // Either alone means the same to both.
  for (const Texts& args : {Texts{"-DV=\"1.2.3\"", "\"my board\""}, Texts{"a&b", "(x)", "^"}})
    EXPECT_TRUE(cmdCarries({"t.exe", args})) << args[0];
}

// The unquoted forwarding: every text as it stands, for the interpreter to
// parse.
TEST(Quoting, UnquotedForwardingPutsTextsAsTheyStand) {
  const Command command{"t.exe", {"-DV=\"1 2\"", "a&b", "", "$X"}, Forwarding::Unquoted};
  EXPECT_EQ(cmdCommandLine(command), "t.exe -DV=\"1 2\" a&b  $X ");
  EXPECT_EQ(directCommandLine(command), "t.exe -DV=\"1 2\" a&b  $X ");
  EXPECT_EQ(shellCommandLine(command), "t.exe -DV=\"1 2\" a&b  $X ");
}

TEST(Quoting, ComposeAppendsEachTextAndABlank) {
  EXPECT_EQ(composeCommandLine({"t.exe", {}}), "t.exe ");
  EXPECT_EQ(composeCommandLine({"t.exe", {"a", "x", "y z", "", "b"}}), "t.exe a x y z  b ");
  EXPECT_EQ(composeCommandLine({"c:\\tools\\xyz-elf-gcc.exe",
                                {std::string(17, ' '), "-o", "out.elf"}}),
            "c:\\tools\\xyz-elf-gcc.exe" + std::string(19, ' ') + "-o out.elf ");
}
