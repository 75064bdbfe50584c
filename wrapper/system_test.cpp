#include "system.h"

#include "gtest/gtest.h"
#include "test-files.h"

// The failure line sent to a file or a pipe: on Windows as UTF-8 text, an
// unpaired surrogate in a program's name (which a name may hold) as U+FFFD;
// on POSIX the bytes as they are.
TEST(System, ErrorLineToAFileOrAPipe) {
  const std::string line = "Cannot run the command interpreter: .\\a\xED\xA0\x80.exe: gone";
  const std::string out = capturedOutput(stderr, "err", [&] { printError(line); });
#ifdef _WIN32
  EXPECT_EQ(out, "Cannot run the command interpreter: .\\a\xEF\xBF\xBD.exe: gone");
#else
  EXPECT_EQ(out, line);
#endif
}
