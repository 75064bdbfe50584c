/*
 * Accepts the two names in any case, after a path or with ".exe", and refuses tool wrappers, other
 * suffixes, longer names and the empty name.
 */
#include "own-name.h"

#include "gtest/gtest.h"

TEST(OwnName, OnlyTheTwoNamesInAnyCaseWithOrWithoutExe) {
  for (const char* name : {"toolshim", "TOOLSHIM.EXE", "C:\\Tools\\toolshim.exe", "./bin/toolshim"})
    EXPECT_EQ(ownName(name), "toolshim") << name;
  EXPECT_EQ(ownName("/usr/bin/LinkShim"), "linkshim");
  for (const char* name : {"xyz-elf-ld-wrapper.exe", "toolshim-wrapper.exe", "toolshim.old",
                           "/opt/toolshim/xyz-elf-ld-wrapper", "mytoolshim", ""})
    EXPECT_EQ(ownName(name), std::nullopt) << name;
}
