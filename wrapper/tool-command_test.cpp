#include "tool-command.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

TEST(ToolCommand, DerivedFromTheInvocationName) {
  constexpr ExeSuffix posix = ExeSuffix::Posix;
  const struct {
    const char* name;
    const char* executable;
    ExeSuffix suffix = ExeSuffix::Windows;
  } cases[] = {
      {"C:\\Tools\\XYZ-ELF-LD-wrapper.exe", "c:\\tools\\xyz-elf-ld.exe"},
      {"xyz-elf-ld-wrapper.exe", "xyz-elf-ld.exe"},
      {"XYZ-ELF-LD-WRAPPER.EXE", "xyz-elf-ld.exe"},
      {"xyz-elf-ld-wrapper", "xyz-elf-ld.exe"},  // as if ".exe" followed
      {"C:\\Tools\\XYZ-ELF-LD-WRAPPER", "c:\\tools\\xyz-elf-ld.exe"},
      {"xyz-elf-ld-wrapper.old", "xyz-elf-ld-wrapper.old.exe"},  // any other name: whole
      {"xyz-elf-ld-wrapper.exe.old", "xyz-elf-ld.exe"},
      {"xyz-elf-ld-wrapper.exe.", "xyz-elf-ld.exe"},  // Windows drops a trailing dot
      {"c:\\a-wrapper.exe\\xyz-elf-ld-wrapper.exe", "c:\\a.exe"},
      {"/opt/X Y/\xC4\xD6-wrapper.exe", "/opt/x y/\xC4\xD6.exe"},
      {"-wrapper.exe", ".exe"},
      {"", ".exe"},
      // On POSIX a name without the extension runs a tool without one, as
      // POSIX toolchains name their programs; the full marker still gives
      // ".exe".
      {"/opt/xyz-elf-gcc-wrapper", "/opt/xyz-elf-gcc", posix},
      {"xyz-elf-gcc-wrapper.exe", "xyz-elf-gcc.exe", posix},
      {"cc", "cc.exe", posix},
      // POSIX tells cases apart: the path keeps its own, the marker is found
      // in any case.
      {"./Tools/xyz-elf-gcc-wrapper", "./Tools/xyz-elf-gcc", posix},
      {"/opt/Toolchains/XYZ-ELF-LD-WRAPPER.EXE", "/opt/Toolchains/XYZ-ELF-LD.exe", posix},
      {"/home/Ann/bin/xyz-elf-as-Wrapper", "/home/Ann/bin/xyz-elf-as", posix},
      {"/opt/Cc", "/opt/Cc.exe", posix},
  };
  for (const auto& c : cases) EXPECT_EQ(toolExecutable(c.name, c.suffix), c.executable) << c.name;
}

namespace {

struct LinkRun {
  std::string executable;
  std::vector<std::string> args;
};

LinkRun link(const std::string& name, std::vector<std::string> args,
             Forwarding forwarding = Forwarding::Exact) {
  LinkRun r{toolExecutable(name), std::move(args)};
  applyLinkOption(name, r.args, r.executable, forwarding);
  return r;
}

}  // namespace

TEST(ToolCommand, LinkOptionOnlyAsFirstOfAtLeastTwoArguments) {
  LinkRun r = link("C:\\Tools\\XYZ-ELF-LD-wrapper.exe",
                   {"--use-gcc-to-link", "-o", "out.elf"});
  EXPECT_EQ(r.executable, "c:\\tools\\xyz-elf-gcc.exe");
  EXPECT_EQ(r.args, (std::vector<std::string>{"-o", "out.elf"}));
  // The unquoted forwarding keeps the former 17 blanks, which the
  // interpreter drops.
  EXPECT_EQ(link("C:\\Tools\\XYZ-ELF-LD-wrapper.exe", {"--use-gcc-to-link", "-o", "out.elf"},
                 Forwarding::Unquoted)
                .args,
            (std::vector<std::string>{std::string(17, ' '), "-o", "out.elf"}));

  EXPECT_EQ(link("xyz-elf-objcopy-wrapper.exe", {"--use-gcc-to-link", "x"})
                .executable,
            "xyz-elf-objcogcc.exe");
  // The marker in any case; a cut name of exactly two characters becomes
  // "gcc".
  EXPECT_EQ(link("XYZ-ELF-LD-WRAPPER.EXE", {"--use-gcc-to-link", "x"}).executable,
            "xyz-elf-gcc.exe");
  EXPECT_EQ(link("ab-wrapper.exe", {"--use-gcc-to-link", "x"}).executable, "gcc.exe");
  // A cut name shorter than two characters is replaced whole.
  EXPECT_EQ(link("-wrapper.exe", {"--use-gcc-to-link", "x"}).executable,
            "gcc.exe");
  EXPECT_EQ(link("a-wrapper.exe", {"--use-gcc-to-link", "x"}).executable,
            "gcc.exe");

  // Started without the extension, the option applies at once.
  const LinkRun bare = link("xyz-elf-ld-wrapper", {"--use-gcc-to-link", "x"});
  EXPECT_EQ(bare.executable, "xyz-elf-gcc.exe");
  EXPECT_EQ(bare.args, (std::vector<std::string>{"x"}));
  std::vector<std::string> posixArgs{"--use-gcc-to-link", "x"};
  std::string posix = toolExecutable("xyz-elf-ld-wrapper", ExeSuffix::Posix);
  applyLinkOption("xyz-elf-ld-wrapper", posixArgs, posix, Forwarding::Exact);
  EXPECT_EQ(posix, "xyz-elf-gcc");
  // Any other name passes the option on to the second start.
  const LinkRun other = link("xyz-elf-ld-wrapper.old", {"--use-gcc-to-link", "x"});
  EXPECT_EQ(other.executable, "xyz-elf-ld-wrapper.old.exe");
  EXPECT_EQ(other.args, (std::vector<std::string>{"--use-gcc-to-link", "x"}));

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--use-gcc-to-link"},
           {"--USE-GCC-TO-LINK", "x"},
           {"x", "--use-gcc-to-link"},
           {"--use-gcc-to-link ", "x"}}) {
    LinkRun unchanged = link("xyz-elf-ld-wrapper.exe", args);
    EXPECT_EQ(unchanged.executable, "xyz-elf-ld.exe");
    EXPECT_EQ(unchanged.args, args);
  }
}
