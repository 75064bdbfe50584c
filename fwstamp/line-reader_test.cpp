/*
 * Checks LineReader on files written to a temporary path. It checks how lines split at LF with one
 * CR dropped, the file offset of each line, a final line with no line end, lines longer than
 * kLineKeep, and lines that a buffer refill cuts in two.
 */
#include "line-reader.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "test-files.h"

namespace {

struct Read {
  std::string text;
  uint64_t pos;
};

// Reads every line of `bytes` as LineReader yields it, copying each kept text, since line.text is
// only valid until the next call.
std::vector<Read> readAll(const std::string& bytes) {
  std::string path = writeTemp("lines", bytes);
  FILE* f = openFile(path, "rb");
  LineReader reader(f);
  std::vector<Read> lines;
  Line line;
  while (reader.next(line))
    lines.push_back({std::string(line.text, line.length), line.pos});
  std::fclose(f);
  return lines;
}

}  // namespace

TEST(LineReader, SplitsAtLineFeedsAndDropsOneCarriageReturn) {
  auto lines = readAll("a\r\n\nb\r\r\n\x1A\rc\n last");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "a");
  EXPECT_EQ(lines[1].text, "");
  // Only the single CR right before the LF is dropped, so one CR stays.
  EXPECT_EQ(lines[2].text, "b\r");
  EXPECT_EQ(lines[3].text, "\x1A\rc");
  EXPECT_EQ(lines[4].text, " last");
  EXPECT_EQ(lines[2].pos, 4u);
  EXPECT_EQ(lines[4].pos, 12u);
  EXPECT_TRUE(readAll("").empty());
}

TEST(LineReader, LongLinesAcrossBufferRefillsKeepTheirStartAndPositions) {
  std::string longLine(200000, 'x');
  longLine[0] = ':';
  // The 200000-byte line spans several 64 KiB refills, so it goes through the slow path in next().
  auto lines = readAll("12\n" + longLine + "\r\n:after\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text.size(), LineReader::kLineKeep);
  EXPECT_EQ(lines[1].text, longLine.substr(0, LineReader::kLineKeep));
  EXPECT_EQ(lines[2].text, ":after");
  // The position still counts every byte of the long line: 3 + 200000 + 2 for its CR LF.
  EXPECT_EQ(lines[2].pos, 3u + longLine.size() + 2);
}

TEST(LineReader, ShortLineSplitAcrossRefillBetweenCrAndLf) {
  // "abcde" fills offsets 65530-65534, and the CR lands at 65535, the last byte of the first
  // buffer. The LF comes only with the refill, so the CR is dropped on the kept copy.
  std::string first(65529, 'y');  // with its LF, 65530 bytes
  auto lines = readAll(first + "\nabcde\r\nz");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "abcde");
  EXPECT_EQ(lines[1].pos, 65530u);
  EXPECT_EQ(lines[2].text, "z");

  // The last read brings one byte.
  lines = readAll(std::string(65535, 'y') + "\nq");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "q");
  EXPECT_EQ(lines[1].pos, 65536u);
}
