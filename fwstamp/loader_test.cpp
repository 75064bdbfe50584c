/*
 * Tests loadHexStream by writing HEX text to a temporary file, opening it with openHexFile as the
 * program does, and checking the returned StageResult, the LoadedImage and any diagnostic text.
 * Most records are built with hexRecord. The model is a row of the built-in table looked up by
 * name, or a row of the test's own made with modelRow. load() gathers result, success, captured
 * diagnostics and image into one Load, and where many inputs share one expectation the cases are
 * tables whose text goes into the failure message.
 */
#include "loader.h"

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hex-record-builder.h"
#include "platform.h"
#include "test-files.h"

namespace {

// Opens the file as the program does, loads it and closes it.
StageResult loadHexImage(const char* hexFileName, const ModelConfig& selectedModel,
                         const Output& diagnostics, LoadedImage& loaded) {
  HexFile file = openHexFile(hexFileName);
  if (!file.stream) return StageResult::CannotOpen;
  // loadHexStream leaves the stream open, so it is closed here on every outcome; `.result` keeps
  // only the StageResult of the returned StageEnd.
  const StageResult result = loadHexStream(file.stream, selectedModel, diagnostics, loaded).result;
  std::fclose(file.stream);
  return result;
}

// ZR4_PLUS's two segments: FFF8 is OsStart 0xFFF80000 >> 16 and 0600 is ApplStart 0x06000000 >>
// 16, so each selects one region.
const std::string kExtOs = hexRecord(4, 0, bytes({0xFF, 0xF8}));
const std::string kExtAppl = hexRecord(4, 0, bytes({0x06, 0x00}));
const std::string kEof = ":00000001FF";

ModelConfig model(const char* name) {
  ModelConfig selected{};
  selected = *findModel(name);
  return selected;
}

struct Load {
  StageResult result;
  bool ok;
  std::string out;
  LoadedImage image;
};

Load load(const std::string& text, const ModelConfig& m, bool extra = false) {
  std::string path = writeTemp("fw.hex", text);
  Load result;
  // Output() prints nowhere, so `out` stays empty unless `extra` is set; Output(result.out)
  // appends to the Load being filled, during the call.
  result.result =
      loadHexImage(path.c_str(), m, extra ? Output(result.out) : Output(), result.image);
  result.ok = result.result == StageResult::Ok;
  return result;
}

}  // namespace

TEST(Loader, PlacesDataRelativeToTheSelectedRegion) {
  const ModelConfig zr4 = model("ZR4_PLUS");
  const std::string data = "0123456789abcdef";
  // Segment 0607 is the application region's upper bound, (0x06000000 + 0x70000) >> 16, and still
  // selects it: data at 0x10 lands at 0x06070010 − 0x06000000 = 0x70010.
  for (const auto& [ext, appl, base, offset] :
       {std::tuple{kExtAppl, true, 0x06000000u, 0x10u},
        std::tuple{kExtOs, false, 0xFFF80000u, 0x10u},
        std::tuple{hexRecord(4, 0, bytes({0x06, 0x07})), true, 0x06000000u,
                   0x70010u}}) {
    Load r = load(ext + "\n" + hexRecord(0, 0x10, data) + "\n" + kEof + "\n",
                  zr4);
    ASSERT_TRUE(r.ok) << ext;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.image.inApplRegion, appl);
    EXPECT_EQ(r.image.regionBase, base);
    std::string stored;
    for (unsigned i = 0; i < 16; ++i) stored += static_cast<char>(r.image.byteAt(offset + i));
    EXPECT_EQ(stored, data);
    EXPECT_EQ(r.image.byteAt(offset - 1), 0xFF);
    EXPECT_EQ(r.image.byteAt(offset + 16), 0xFF);
  }
}

TEST(Loader, FollowsSegmentsAndTheLastRecordWins) {
  // Type 02 with VEL7316_RMLDR: value 1FF0 names segment 1, the OS region.
  Load r = load(hexRecord(2, 0, bytes({0x1F, 0xF0})) + "\n" +
                    hexRecord(0, 0x0004, bytes({0x11, 0x22})) + "\n" +
                    hexRecord(0, 0x0005, bytes({0x55})) + "\n",
                model("VEL7316_RMLDR"));
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.image.inApplRegion);
  EXPECT_EQ(r.image.regionBase, 0x00010000u);
  // Segment 1 is VEL7316_RMLDR's OS region with base 0x10000, so first = 0x10000 + 4 − 0x10000 =
  // 4; the later one-byte record at 5 overwrites 0x22 with 0x55. No end-of-file record is needed:
  // the stream's end gives Ok.
  EXPECT_EQ(r.image.byteAt(4), 0x11);
  EXPECT_EQ(r.image.byteAt(5), 0x55);

  // Crossing 0xFFFF within one record continues into the next segment; the
  // OS record after the application one moves the base.
  r = load(kExtAppl + "\n" + hexRecord(4, 0, bytes({0x06, 0x01})) + "\n" +
               hexRecord(0, 0xFFFF, bytes({0x33, 0x44})) + "\n" + kExtOs +
               "\n",
           model("ZR4_PLUS"));
  ASSERT_TRUE(r.ok);
  // first = 0x06010000 + 0xFFFF − 0x06000000 = 0x1FFFF, and the second byte goes to the next image
  // offset, 0x20000. The OS record afterwards changes the base but not the bytes already stored.
  EXPECT_EQ(r.image.byteAt(0x1FFFF), 0x33);
  EXPECT_EQ(r.image.byteAt(0x20000), 0x44);
  EXPECT_FALSE(r.image.inApplRegion);
  EXPECT_EQ(r.image.regionBase, 0xFFF80000u);
}

// The insertion patches the record the header's 16 bytes came from: its
// file offset, given as the line's index here.
TEST(Loader, KnowsTheRecordTheHeaderCameFrom) {
  // Sixteen bytes at application offset 0x10 are the one shape noteHeaderBytes records; any other
  // record touching 0x10..0x1F clears the position.
  const std::string header = hexRecord(0, 0x10, std::string(16, '\x01'));
  const std::string ext0601 = hexRecord(4, 0, bytes({0x06, 0x01}));
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int headerLine;  // -1: none
  } cases[] = {
      {"the record at offset 0x10", {kExtAppl, header}, 1},
      {"another segment's record first", {ext0601, header, kExtAppl, header}, 3},
      {"a record before any address record, replaced", {header, kExtAppl, header}, 2},
      {"the header replaced by a later record", {kExtAppl, header, header}, 2},
      {"one header byte changed later", {kExtAppl, header, hexRecord(0, 0x1F, "x")}, -1},
      {"a record reaching into it", {kExtAppl, header, hexRecord(0, 0x08, "abcdefghi")}, -1},
      {"a record ending before it", {kExtAppl, header, hexRecord(0, 0x08, "abcdefgh")}, 1},
      {"a record starting after it", {kExtAppl, header, hexRecord(0, 0x20, "abc")}, 1},
      {"a zero-length record at it", {kExtAppl, header, hexRecord(0, 0x10, "")}, 1},
      {"16 bytes elsewhere", {kExtAppl, hexRecord(0, 0x20, std::string(16, 'a'))}, -1},
      {"split over two records",
       {kExtAppl, hexRecord(0, 0x10, std::string(8, 'a')), hexRecord(0, 0x18, std::string(8, 'b'))},
       -1},
      {"after the end-of-file record", {kExtAppl, kEof, header}, -1},
  };
  // A record at 0x08 with 9 bytes overlaps since 0x10 − 0x08 = 8 < 9; with 8 bytes it does not.
  // Behind ext0601 the header lands at 0x10010, outside both tests, so only the later copy counts.
  for (const auto& c : cases) {
    std::string text;
    std::vector<uint64_t> offsets;
    for (const std::string& line : c.lines) {
      // Each line's start is its byte position in the file, CR LF included, which is what
      // headerRecordPos holds.
      offsets.push_back(text.size());
      text += line + "\r\n";
    }
    Load r = load(text, model("ZR4_PLUS"));
    ASSERT_TRUE(r.ok) << c.what;
    if (c.headerLine < 0) {
      EXPECT_FALSE(r.image.headerRecordPos) << c.what;
    } else {
      EXPECT_EQ(r.image.headerRecordPos, offsets[static_cast<size_t>(c.headerLine)]) << c.what;
    }
  }
}

TEST(Loader, TheRegionTestTriesTheApplicationRegionFirst) {
  // VEL7316's segment FFFE lies in both regions.
  Load both = load(hexRecord(4, 0, bytes({0xFF, 0xFE})) + "\n" +
                       hexRecord(0, 0x10, "x") + "\n",
                   model("VEL7316"));
  // Application bounds FFFE..FFFF and OS bounds FFF8..FFFE (OsEnd 0xFFFEA000 >> 16) share FFFE.
  // The application test comes first, so the base is ApplStart and first = 0xFFFE0010 − 0xFFFE0000
  // = 0x10.
  ASSERT_TRUE(both.ok);
  EXPECT_TRUE(both.image.inApplRegion);
  EXPECT_EQ(both.image.regionBase, 0xFFFE0000u);
  EXPECT_EQ(both.image.byteAt(0x10), 'x');

  // An OS record followed by an application record: the later one counts.
  Load r = load(kExtOs + "\n" + kExtAppl + "\n" + hexRecord(0, 0x10, "y") + "\n",
                model("ZR4_PLUS"));
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.image.inApplRegion);
  EXPECT_EQ(r.image.regionBase, 0x06000000u);
  EXPECT_EQ(r.image.byteAt(0x10), 'y');
}

TEST(Loader, ReadErrorIsNoEndOfFile) {
  const std::string dir = tempPath("folder");
  std::filesystem::create_directories(pathFromUtf8(dir));
  LoadedImage loaded;
  // Nothing but a regular file is opened.
  EXPECT_EQ(loadHexImage(dir.c_str(), model("ZR4_PLUS"), Output(), loaded),
            StageResult::CannotOpen);

#ifndef _WIN32
  // A folder opens as a stream on POSIX but cannot be read: handed to the
  // loader here, it shows the read error.
  FILE* f = openFile(dir, "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(loadHexStream(f, model("ZR4_PLUS"), Output(), loaded), StageResult::CannotRead);
  // peek() finds no ':' so no record is read; reader.failed() then turns Ok into CannotRead, and
  // that non-Ok result releases the image.
  EXPECT_FALSE(loaded.allocated());
  std::fclose(f);
#endif
}

TEST(Loader, RecordsBeforeAnyAddressRecordAndPassedOverTypes) {
  Load r = load(hexRecord(0, 0x0100, bytes({0xAA})) + "\r\n" +
                    hexRecord(3, 0, bytes({0x00, 0x00, 0x00, 0x00})) + "\r\n" +
                    hexRecord(5, 0, bytes({0x00, 0x00, 0x00, 0x00})) + "\r\n" +
                    hexRecord(0, 0x0000, "") + "\r\n" +
                    hexRecord(0, 0x0101, bytes({0xBB})) + "\r\n",
                model("ZR4_PLUS"));
  // With no address record the starting state of loadHexStream holds: segment 0, base 0 and the
  // application region, so address 0x0100 is offset 0x100. Types 03 and 05 change nothing, and the
  // empty record at 0 leaves byte 0 at 0xFF.
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.image.inApplRegion);
  EXPECT_EQ(r.image.regionBase, 0u);
  EXPECT_EQ(r.image.byteAt(0x100), 0xAA);
  EXPECT_EQ(r.image.byteAt(0x101), 0xBB);
  EXPECT_EQ(r.image.byteAt(0), 0xFF);
}

TEST(Loader, ReadingEndsAtEofRecordBlankLineOrNonRecordLine) {
  for (const std::string& stop : {kEof, std::string(""), std::string(" :00"),
                                  std::string("\x1A")}) {
    // After the stop line, a record writing byte 0 and an address record for segment 9999, in
    // neither ZR4_PLUS region, would each change the result; Ok with byte 0 still 0xFF shows
    // neither was read.
    Load r = load(kExtAppl + "\n" + stop + "\n" + hexRecord(0, 0, bytes({0x01})) +
                      "\n" + hexRecord(4, 0, bytes({0x99, 0x99})) + "\n",
                  model("ZR4_PLUS"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.image.byteAt(0), 0xFF);
  }
  Load empty = load("", model("ZR4_PLUS"));
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.image.byteAt(0x1FFFFF), 0xFF);
}

TEST(Loader, LongRecordsLoadWholeInEitherDigitCase) {
  std::string data;
  for (int i = 0; i < 255; ++i) data += static_cast<char>(i);
  // 255 is the largest count two digits give; the second copy is lower-cased whole, its type and
  // checksum included.
  std::string record = hexRecord(0, 0x0000, data);
  std::string lower = hexRecord(0, 0x0100, data);
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  Load r = load(kExtAppl + "\n" + record + "\n" + lower + "\n" +
                    hexRecord(0, 0x0200, bytes({0x42})) + "\n",
                model("ZR4_PLUS"));
  ASSERT_TRUE(r.ok);
  for (uint32_t i = 0; i < 255; ++i) {
    ASSERT_EQ(r.image.byteAt(i), i);
    ASSERT_EQ(r.image.byteAt(0x100 + i), i);
  }
  EXPECT_EQ(r.image.byteAt(0x200), 0x42);  // the reading went on
}

TEST(Loader, RefusesBadFilesWithOneMessage) {
  const ModelConfig zr4 = model("ZR4_PLUS");
  const struct {
    std::string text;
    StageResult result;
  } cases[] = {
      {hexRecord(4, 0, bytes({0x06, 0x08})), StageResult::WrongAddress},
      {hexRecord(2, 0, bytes({0x10, 0x00})), StageResult::WrongAddress},
      {":020000040600F4", StageResult::Ok},  // the accepted reference
      {":020000040600f4", StageResult::Ok},  // record checksum is not read
      {":02000004G600F4", StageResult::BadHexDigit},
      {":0G0000040600F4", StageResult::BadHexDigit},
      {":02000G040600F4", StageResult::BadHexDigit},
      {":020000 40600F4", StageResult::BadHexDigit},
      {":0300000001020\r3F1", StageResult::BadHexDigit},
      {":03000000010203", StageResult::Ok},  // checksum may be missing
      {":030000000102", StageResult::RecordTooShort},
      {":0200000406", StageResult::RecordTooShort},
      {":00000004", StageResult::RecordTooShort},
      {":0000000", StageResult::RecordTooShort},
      {":04000003000000", StageResult::RecordTooShort},
      {":FF000000", StageResult::RecordTooShort},
      // One rule for every type: the characters the count names.
      {":10000001", StageResult::RecordTooShort},
      {":00000001", StageResult::Ok},
      {":0400000300000000", StageResult::Ok},
      {":040000030000000", StageResult::RecordTooShort},
      {":00000003", StageResult::Ok},
      // An address record's value is characters 9-12 whatever its count.
      {":00000004060", StageResult::RecordTooShort},
      {":000000040600", StageResult::Ok},
      {":00000002600", StageResult::RecordTooShort},
      {":000000026000", StageResult::WrongAddress},  // long enough; segment 6 is no region
  };
  // The required length is 9 + 2 × count, at least 13 for types 02 and 04. So ':FF000000' needs
  // 519 characters and ':00000004060' has 12 of 13. ':000000026000' gives segment 0x6000 >> 12 =
  // 6, outside both regions. The trailing EOF record ends every case that parses.
  for (const auto& c : cases) {
    Load r = load(c.text + "\r\n" + kEof + "\r\n", zr4);
    EXPECT_EQ(r.result, c.result) << c.text;
    EXPECT_EQ(r.out, "") << c.text;  // the message is the driver's
  }
  // Lower-case digits are digits: fff8 is the OS segment, not garbage.
  Load os = load(":02000004fff8", zr4);
  EXPECT_TRUE(os.ok);
  EXPECT_EQ(os.image.regionBase, 0xFFF80000u);

  LoadedImage none;
  EXPECT_EQ(loadHexImage(tempPath("no-such.hex").c_str(), zr4, Output(), none),
            StageResult::CannotOpen);
}

// Only a region larger than the image reaches its end: a model of the
// test's own. A record ending at the end is stored whole; one running a
// byte past stores what falls inside.
TEST(Loader, DataAtTheImagesEnd) {
  // The compile-time rules check only the built-in table, so this row may have a 4 MiB application
  // region. Segment 001F lies within its bounds 0000..0040, with base 0.
  const ModelConfig big = modelRow("BIG", 0xFFF80000, 0x1000, 0x00000000, 0x00400000);
  const std::string data = "0123456789abcdef";
  const std::string ext = hexRecord(4, 0, bytes({0x00, 0x1F})) + "\n";
  Load end = load(ext + hexRecord(0, 0xFFF0, data) + "\n" + kEof + "\n", big);
  ASSERT_TRUE(end.ok);
  EXPECT_EQ(end.image.byteAt(0x1FFFF0), '0');
  EXPECT_EQ(end.image.byteAt(0x1FFFFF), 'f');
  // first = 0x1FFFF1 leaves 15 bytes before 0x200000, fewer than 16, so only '0'..'e' are stored
  // and 'f' is dropped.
  Load past = load(ext + hexRecord(0, 0xFFF1, data) + "\n" + kEof + "\n", big);
  ASSERT_TRUE(past.ok);
  EXPECT_EQ(past.image.byteAt(0x1FFFF0), 0xFF);
  EXPECT_EQ(past.image.byteAt(0x1FFFF1), '0');
  EXPECT_EQ(past.image.byteAt(0x1FFFFF), 'e');
}

TEST(Loader, ExtraInfoPrintsTheRegionBoundsBeforeEachTest) {
  // Five lines print before each region test, whether it matches or not. The last shows (MaxOsSize
  // + OsStart) >> 16, which is 0xFFFFE000 >> 16 = FFFF for ZR4_PLUS.
  Load ok = load(":020000040600F4\n", model("ZR4_PLUS"), true);
  EXPECT_EQ(ok.out,
            "segment = 00000600\n"
            " (selectedModel.ApplStart>>16) = 00000600\n"
            " ((selectedModel.ApplStart+selectedModel.MaxApplSize)>>16) = "
            "00000607\n"
            " (selectedModel.OsStart>>16) = 0000FFF8\n"
            " ((selectedModel.MaxOsSize+selectedModel.OsStart)>>16) = "
            "0000FFFF\n");
  // Segment 2 lies above VEL7316_RMLDR's OS bounds 0001..0001 and below its application bounds
  // FFFE..FFFF.
  Load bad = load(":020000040002F8\n", model("VEL7316_RMLDR"), true);
  EXPECT_EQ(bad.result, StageResult::WrongAddress);
  EXPECT_EQ(bad.out.substr(0, 19), "segment = 00000002\n");
  EXPECT_NE(bad.out.find("0000FFFF\n (selectedModel.OsStart>>16) = 00000001\n"),
            std::string::npos);
  EXPECT_TRUE(bad.out.ends_with(
      " ((selectedModel.MaxOsSize+selectedModel.OsStart)>>16) = 00000001\n"));
}

TEST(Loader, WithoutAModelOnlySegmentZeroPasses) {
  // An all-zero row makes every bound 0.
  ModelConfig none{};
  EXPECT_TRUE(load(hexRecord(4, 0, bytes({0x00, 0x00})), none).ok);
  EXPECT_FALSE(load(hexRecord(4, 0, bytes({0x00, 0x01})), none).ok);
}
