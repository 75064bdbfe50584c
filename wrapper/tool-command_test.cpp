#include "tool-command.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

TEST(ToolCommand, DerivedFromTheInvocationName) {
  const struct {
    const char* name;
    const char* toolCommand;
  } cases[] = {
      {"C:\\Tools\\XYZ-ELF-LD-wrapper.exe", "c:\\tools\\xyz-elf-ld.exe "},
      {"xyz-elf-ld-wrapper.exe", "xyz-elf-ld.exe "},
      {"XYZ-ELF-LD-WRAPPER.EXE", "xyz-elf-ld.exe "},
      {"xyz-elf-ld-wrapper", "xyz-elf-ld-wrapper.exe "},
      {"xyz-elf-ld-wrapper.exe.old", "xyz-elf-ld.exe "},
      {"c:\\a-wrapper.exe\\xyz-elf-ld-wrapper.exe", "c:\\a.exe "},
      {"/opt/X Y/\xC4\xD6-wrapper.exe", "/opt/x y/\xC4\xD6.exe "},
      {"-wrapper.exe", ".exe "},
      {"", ".exe "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolveToolCommand(c.name), c.toolCommand) << c.name;
}

namespace {

struct LinkRun {
  std::string toolCommand;
  std::vector<std::string> args;
};

LinkRun link(const std::string& name, std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string argv0 = name;
  argv.push_back(argv0.data());
  for (std::string& a : args) argv.push_back(a.data());
  LinkRun r{resolveToolCommand(name.c_str()), {}};
  applyLinkOption(static_cast<int>(argv.size()), argv.data(), r.toolCommand);
  for (size_t i = 1; i < argv.size(); ++i) r.args.emplace_back(argv[i]);
  return r;
}

}  // namespace

TEST(ToolCommand, LinkOptionOnlyAsFirstOfAtLeastTwoArguments) {
  LinkRun r = link("C:\\Tools\\XYZ-ELF-LD-wrapper.exe",
                   {"--use-gcc-to-link", "-o", "out.elf"});
  EXPECT_EQ(r.toolCommand, "c:\\tools\\xyz-elf-gcc.exe ");
  EXPECT_EQ(r.args, (std::vector<std::string>{std::string(17, ' '), "-o",
                                              "out.elf"}));

  EXPECT_EQ(link("xyz-elf-objcopy-wrapper.exe", {"--use-gcc-to-link", "x"})
                .toolCommand,
            "xyz-elf-objcogcc.exe ");
  // A cut name shorter than two characters is replaced whole.
  EXPECT_EQ(link("-wrapper.exe", {"--use-gcc-to-link", "x"}).toolCommand,
            "gcc.exe ");
  EXPECT_EQ(link("a-wrapper.exe", {"--use-gcc-to-link", "x"}).toolCommand,
            "gcc.exe ");

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--use-gcc-to-link"},
           {"--USE-GCC-TO-LINK", "x"},
           {"x", "--use-gcc-to-link"},
           {"--use-gcc-to-link ", "x"}}) {
    LinkRun unchanged = link("xyz-elf-ld-wrapper.exe", args);
    EXPECT_EQ(unchanged.toolCommand, "xyz-elf-ld.exe ");
    EXPECT_EQ(unchanged.args, args);
  }
}
