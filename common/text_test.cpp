#include "text.h"

#include "gtest/gtest.h"
#include "test-files.h"

// Sent to a file or a pipe, text reads as text where text is UTF-16
// (Windows: an unpaired surrogate, which a name may hold, as U+FFFD) and is
// the bytes as given on POSIX; to either standard stream.
TEST(Text, ToAFileOrAPipe) {
  const std::string line = "Cannot write out file: fw-\xED\xA0\x80.hex";
#ifdef _WIN32
  const std::string shown = "Cannot write out file: fw-\xEF\xBF\xBD.hex";
#else
  const std::string shown = line;
#endif
  EXPECT_EQ(capturedOutput(stdout, "out", [&] { writeText(stdout, line); }), shown);
  EXPECT_EQ(capturedOutput(stderr, "err", [&] { writeText(stderr, line); }), shown);
}
