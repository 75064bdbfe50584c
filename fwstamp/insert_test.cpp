#include "insert.h"

#include <filesystem>
#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "test-files.h"

namespace {

const std::string kHeader = ":10001000FFFF010020000006FFFFFFFF00000706B2";
const std::string kPatched = ":100010003412010020000006FFFFFFFF000007066A";
const std::string kExt = ":020000040600F4";
const std::string kData0 = ":1000000000112233445566778899AABBCCDDEEFF78";

struct Insert {
  StageResult status;
  std::string out;
  std::string after;
};

// The file offset of line `index` (from 0); none past the last line.
std::optional<uint64_t> lineOffset(const std::string& text, size_t index) {
  size_t pos = 0;
  for (size_t i = 0; i < index; ++i) {
    pos = text.find('\n', pos);
    if (pos == std::string::npos) return std::nullopt;
    ++pos;
  }
  if (pos >= text.size()) return std::nullopt;
  return pos;
}

// The header record the loader reports is line `headerLine`, by default the
// first line that starts with ":10001000".
Insert insert(const std::string& before, bool info = true, uint16_t checksum = 0x1234,
              std::optional<size_t> headerLine = std::nullopt) {
  std::optional<uint64_t> headerPos;
  if (headerLine) {
    headerPos = lineOffset(before, *headerLine);
  } else {
    for (size_t i = 0; (headerPos = lineOffset(before, i)); ++i)
      if (before.compare(*headerPos, 9, ":10001000") == 0) break;
  }
  std::string path = writeTemp("fw.hex", before);
  Insert r;
  r.status = insertChecksum(path.c_str(), openHexFile(path.c_str()), checksum, 0x06000000,
                            headerPos, info ? Output(r.out) : Output()).result;
  r.after = readFile(path);
  return r;
}

}  // namespace

TEST(Insert, PatchesDigitsAndRecordChecksum) {
  std::string record = kHeader;
  ASSERT_EQ(patchHeaderRecord(record.data(), record.size(), 0x1234),
            PatchResult::Ok);
  EXPECT_EQ(record, kPatched);

  std::string lower = ":10001000ffff010020000006ffffffff00000706b2";
  ASSERT_EQ(patchHeaderRecord(lower.data(), lower.size(), 0x00FF),
            PatchResult::Ok);
  EXPECT_EQ(lower.substr(9, 4), "FF00");
  EXPECT_EQ(lower.substr(41), "B1");

  std::string bad = ":10001000FFFF0100200000G6FFFFFFFF00000706B2";
  EXPECT_EQ(patchHeaderRecord(bad.data(), bad.size(), 1),
            PatchResult::BadDigit);
  std::string shorter = kHeader.substr(0, 42);
  EXPECT_EQ(patchHeaderRecord(shorter.data(), shorter.size(), 1),
            PatchResult::TooShort);
  EXPECT_EQ(shorter, kHeader.substr(0, 42));
}

TEST(Insert, RewritesOnlyTheRecordInPlace) {
  for (const std::string eol : {"\n", "\r\n"}) {
    const std::string tail = ":00000001FF" + eol + "\x1A";
    Insert r = insert(kExt + eol + kData0 + eol + kHeader + eol + tail);
    EXPECT_EQ(r.status, StageResult::Ok);
    EXPECT_EQ(r.out, "Searching for:     1000 [:10001000]\n");
    EXPECT_EQ(r.after, kExt + eol + kData0 + eol + kPatched + eol + tail);
  }
  // The last line, without a line end.
  EXPECT_EQ(insert(kExt + "\n" + kHeader, false).after, kExt + "\n" + kPatched);
}

TEST(Insert, PatchesTheRecordTheHeaderCameFromAmongTenLines) {
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += kExt + "\n";
  Insert r = insert(nine + kHeader + "\n" + kHeader + "\n", true, 0x1234, 9);
  EXPECT_EQ(r.status, StageResult::Ok);
  EXPECT_EQ(r.after, nine + kPatched + "\n" + kHeader + "\n");
  // The eleventh line is not searched.
  r = insert(nine + kHeader + "\n" + kHeader + "\n", true, 0x1234, 10);
  EXPECT_EQ(r.status, StageResult::NoHeaderRecord);
  EXPECT_EQ(r.after, nine + kHeader + "\n" + kHeader + "\n");

  // A record of the same text earlier (another segment's, or one whose
  // bytes a later record replaced) is left alone.
  const std::string other = ":020000040601F3";
  r = insert(other + "\n" + kHeader + "\n" + kExt + "\n" + kHeader + "\n", true, 0x1234, 3);
  EXPECT_EQ(r.status, StageResult::Ok);
  EXPECT_EQ(r.after, other + "\n" + kHeader + "\n" + kExt + "\n" + kPatched + "\n");
  // No record holds the header whole: nothing is patched.
  r = insert(kExt + "\n" + kHeader + "\n", true, 0x1234, 5);
  EXPECT_EQ(r.status, StageResult::NoHeaderRecord);
  EXPECT_EQ(r.after, kExt + "\n" + kHeader + "\n");

  r = insert(kHeader.substr(0, 9) + "00\n" + kHeader + "\n");
  EXPECT_EQ(r.status, StageResult::HeaderRecordTooShort);

  // All nine characters count: a type 03 record there is not it.
  const std::string type3 = ":10001003" + kHeader.substr(9);
  r = insert(type3 + "\n" + kHeader + "\n", true, 0x1234, 0);
  EXPECT_EQ(r.status, StageResult::NoHeaderRecord);
  r = insert(type3 + "\n" + kHeader + "\n");
  EXPECT_EQ(r.status, StageResult::Ok);
  EXPECT_EQ(r.after, type3 + "\n" + kPatched + "\n");
}

TEST(Insert, FailuresLeaveTheFileAlone) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += kExt + "\n";
  const struct {
    std::string before;
    StageResult result;
  } cases[] = {
      {ten + kHeader + "\n", StageResult::NoHeaderRecord},
      {kExt + "\n", StageResult::NoHeaderRecord},
      {"", StageResult::NoHeaderRecord},
      {":10001000FFFF0100\n" + kData0 + "\n", StageResult::HeaderRecordTooShort},
      {":10001000\n" + kData0 + "\n", StageResult::HeaderRecordTooShort},
      {kHeader.substr(0, 42) + "\r\n" + kData0 + "\n", StageResult::HeaderRecordTooShort},
      {":10001000FFFF01002000 006FFFFFFFF00000706B2\n", StageResult::HeaderRecordBadDigit},
  };
  for (const auto& c : cases) {
    Insert r = insert(c.before);
    EXPECT_EQ(r.status, c.result) << c.before;
    EXPECT_EQ(r.out, "Searching for:     1000 [:10001000]\n");
    EXPECT_EQ(r.after, c.before);
    Insert quiet = insert(c.before, false);
    EXPECT_EQ(quiet.status, c.result);
    EXPECT_EQ(quiet.out, "");
  }

  // Only the file that was loaded is stamped: another file renamed over its
  // name, or the file rewritten since, is left as it is.
  // (Windows lets nobody rename over a file open for reading: the stream
  // is opened again after the change.)
  const std::string path = writeTemp("changed.hex", kHeader + "\n");
  HexFile loaded = openHexFile(path.c_str());
  std::fclose(loaded.stream);
  writeTemp("other.hex", kHeader + "\n");
  std::filesystem::rename(pathFromUtf8(tempPath("other.hex")), pathFromUtf8(path));
  loaded.stream = openFile(path, "rb");
  EXPECT_EQ(insertChecksum(path.c_str(), loaded, 1, 0x06000000, 0, Output()),
            StageResult::CannotWrite);
  EXPECT_EQ(readFile(path), kHeader + "\n");
  loaded = openHexFile(path.c_str());
  std::fclose(loaded.stream);
  writeTemp("changed.hex", kHeader + "\r\n");
  loaded.stream = openFile(path, "rb");
  EXPECT_EQ(insertChecksum(path.c_str(), loaded, 1, 0x06000000, 0, Output()),
            StageResult::CannotWrite);
  EXPECT_EQ(readFile(path), kHeader + "\r\n");
}

TEST(Insert, SamenessByIdentityThenByContent) {
  const FileIdentity loaded{1, 2, 700, 1000, 2000};
  struct Row {
    FileIdentity now;
    Sameness same;
  };
  const Row rows[] = {
      {{1, 2, 700, 1000, 2000}, Sameness::Same},
      {{1, 2, 700, 1000, 2001}, Sameness::ByContent},  // copied up, chmod: the bytes decide
      {{1, 2, 700, 1001, 2001}, Sameness::Changed},    // written
      {{1, 2, 701, 1000, 2001}, Sameness::Changed},    // resized, times put back
      {{1, 3, 700, 1000, 2001}, Sameness::ByContent},  // copied up from a second link
      {{1, 3, 700, 1000, 2000}, Sameness::ByContent},  // another file: as for a copy-up
      // Copied up to an upper layer on another file system (tmpfs).
      {{9, 3, 700, 1000, 2001}, Sameness::ByContent},
      {{9, 3, 700, 1001, 2001}, Sameness::Changed},
  };
  for (const Row& row : rows) EXPECT_EQ(sameness(loaded, row.now), row.same) << row.now.changed;
  // A refusal names what differs, and only that.
  EXPECT_EQ(differences(loaded, {9, 3, 701, 1000, 2001}), StageEnd::kSize | StageEnd::kChanged);
  EXPECT_EQ(differences(loaded, {1, 2, 700, 1001, 2000}), StageEnd::kModified);
}
