/*
 * Tests header reading, the strided checksum walk, and computeChecksum's accept and reject paths.
 * image allocates a LoadedImage and sets its region base and region kind. putHeader writes the
 * fields little-endian at the offsets readImageHeader reads. run sends both info and diagnostic
 * printing into one string, so a test can compare the exact text. Untouched image bytes read as
 * the 0xFF fill, so a header never written reads as step FFFF, with start and end FFFFFFFF.
 */
#include "header.h"

#include <cstring>
#include <string>

#include "gtest/gtest.h"

namespace {

ModelConfig model(const char* name) {
  ModelConfig selected{};
  selected = *findModel(name);
  return selected;
}

LoadedImage image(uint32_t regionBase, bool appl) {
  LoadedImage loaded;
  loaded.allocate();
  loaded.regionBase = regionBase;
  loaded.inApplRegion = appl;
  return loaded;
}

void putHeader(LoadedImage& loaded, uint16_t step, uint32_t start,
               uint32_t end) {
  loaded.storeByte(18, static_cast<uint8_t>(step));
  loaded.storeByte(19, static_cast<uint8_t>(step >> 8));
  for (uint32_t i = 0; i < 4; ++i) {
    loaded.storeByte(20 + i, static_cast<uint8_t>(start >> 8 * i));
    loaded.storeByte(28 + i, static_cast<uint8_t>(end >> 8 * i));
  }
}

struct Result {
  bool ok;
  uint16_t checksum;
  std::string out;
};

// The tests expect nothing in out when both flags are false. info adds the Calculating and
// Checksum lines, and extra adds the diagnostics.
Result run(const LoadedImage& loaded, const ModelConfig& m, bool info,
           bool extra) {
  // Both kinds of line into one text, in the order printed.
  Result r{false, 0, ""};
  r.ok = computeChecksum(loaded, m, info ? Output(r.out) : Output(),
                         extra ? Output(r.out) : Output(), r.checksum) == StageResult::Ok;
  return r;
}

}  // namespace

TEST(Header, ReadsLittleEndianFields) {
  LoadedImage loaded = image(0, true);
  putHeader(loaded, 0x0102, 0x06000020, 0x06070000);
  ImageHeader h = readImageHeader(loaded);
  EXPECT_EQ(h.step, 0x0102);
  EXPECT_EQ(h.check_start, 0x06000020u);
  EXPECT_EQ(h.check_end, 0x06070000u);
}

TEST(Header, WalkSamplesEveryStepAndWraps) {
  LoadedImage loaded = image(0, true);
  // 258 bytes of 0xFF sum to 258 * 255 = 0x100FE, kept to 16 bits as 0x00FE; 257 bytes give
  // exactly 0xFFFF.
  EXPECT_EQ(loaded.sum(0, 258, 1), 0x00FE);  // the 0xFF fill
  EXPECT_EQ(loaded.sum(0, 257, 1), 0xFFFF);
  for (uint32_t i = 0; i < 300; ++i) loaded.storeByte(i, static_cast<uint8_t>(i));
  EXPECT_EQ(loaded.sum(0, 4, 1), 0 + 1 + 2 + 3);
  EXPECT_EQ(loaded.sum(1, 6, 2), 1 + 3 + 5);
  // A step past the range samples only the first offset, and an empty range sums to 0.
  EXPECT_EQ(loaded.sum(5, 10, 0xFFFF), 5);
  EXPECT_EQ(loaded.sum(7, 7, 1), 0);
  // Strides of 3 from offsets 0, 1 and 2 cover every byte once, so together they equal the plain
  // walk.
  EXPECT_EQ(loaded.sum(0, 300, 1),
            loaded.sum(0, 300, 3) + loaded.sum(1, 300, 3) + loaded.sum(2, 300, 3));
  // Only the first 300 bytes were written, so the image's last byte is still the 0xFF fill.
  EXPECT_EQ(loaded.sum(kImageSize - 1, kImageSize, 1), 0xFF);
}

TEST(Header, WholeApplicationRegionWithInfo) {
  LoadedImage loaded = image(0x06000000, true);
  putHeader(loaded, 1, 0x06000000, 0x06070000);
  Result r = run(loaded, model("ZR4_PLUS"), true, true);
  ASSERT_TRUE(r.ok);
  // Offsets are the header's addresses less the region base: 0x06070000 - 0x06000000 = 0x70000.
  EXPECT_EQ(r.checksum, loaded.sum(0, 0x70000, 1));
  EXPECT_EQ(r.out,
            "Calculating Checksum: step = 0001, start = 06000000, end = "
            "06070000\n  Checksum = " +
                [&] {
                  char b[8];
                  std::snprintf(b, sizeof b, "%04x", r.checksum);
                  return std::string(b);
                }() +
                "\n");
  EXPECT_EQ(run(loaded, model("ZR4_PLUS"), false, false).out, "");
}

TEST(Header, RejectionsPrintTheirDiagnosticsOnOneLine) {
  const ModelConfig zr4 = model("ZR4_PLUS");
  const ModelConfig vel = model("VEL7316");
  // base becomes the image's regionBase and appl its region kind. As the expected texts show,
  // ZR4_PLUS has the application region 0x06000000-0x06070000, and VEL7316 has the OS region
  // 0xFFF80000-0xFFFEA000.
  const struct {
    const ModelConfig* m;
    bool appl;
    uint32_t base;
    uint16_t step;
    uint32_t start, end;
    const char* extra;  // the -Q diagnostics of an invalid header
  } cases[] = {
      // No header at all.
      {&zr4, true, 0x06000000, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
       "check_start[FFFFFFFF] < selectedModel.ApplStart[06000000] || "
       "check_start[FFFFFFFF] > selectedModel.ApplEnd[06070000] "
       "check_end[FFFFFFFF] < selectedModel.ApplStart[06000000] || "
       "check_end[FFFFFFFF] > selectedModel.ApplEnd[06070000] "
       "check_start[FFFFFFFF] > check_end[FFFFFFFF] "},
      {&zr4, true, 0x06000000, 1, 0x06000100, 0x06000100,
       "check_start[06000100] > check_end[06000100] "},
      // check_start at ApplEnd passes its own test; only the order fails.
      {&zr4, true, 0x06000000, 1, 0x06070000, 0x06070000,
       "check_start[06070000] > check_end[06070000] "},
      {&zr4, true, 0x06000000, 1, 0x06070001, 0x06060000,
       "check_start[06070001] < selectedModel.ApplStart[06000000] || "
       "check_start[06070001] > selectedModel.ApplEnd[06070000] "
       "check_start[06070001] > check_end[06060000] "},
      {&vel, false, 0xFFF80000, 1, 0xFFF7FFFF, 0xFFF70000,
       "check_start[FFF7FFFF] < selectedModel.OsStart[FFF80000] "
       "check_end[FFF70000] < selectedModel.OsStart[FFF80000] "
       "check_start[FFF7FFFF] > check_end[FFF70000] "},
      {&vel, false, 0xFFF80000, 1, 0xFFF80000, 0xFFFEA001,
       "check_end[FFFEA001] > selectedModel.OsEnd[FFFEA000] "},
      {&vel, false, 0xFFF80000, 1, 0xFFFF0000, 0xFFFEA000,
       "check_start[FFFF0000] > check_end[FFFEA000] "},
      // Each bound of each region, one past it.
      {&zr4, true, 0x06000000, 1, 0x05FFFFFF, 0x06000100,
       "check_start[05FFFFFF] < selectedModel.ApplStart[06000000] || "
       "check_start[05FFFFFF] > selectedModel.ApplEnd[06070000] "},
      {&zr4, true, 0x06000000, 1, 0x06000000, 0x06070001,
       "check_end[06070001] < selectedModel.ApplStart[06000000] || "
       "check_end[06070001] > selectedModel.ApplEnd[06070000] "},
      {&zr4, true, 0x06000000, 1, 0x06000000, 0x05FFFFFF,
       "check_end[05FFFFFF] < selectedModel.ApplStart[06000000] || "
       "check_end[05FFFFFF] > selectedModel.ApplEnd[06070000] "
       "check_start[06000000] > check_end[05FFFFFF] "},
      {&vel, false, 0xFFF80000, 1, 0xFFF7FFFF, 0xFFF80100,
       "check_start[FFF7FFFF] < selectedModel.OsStart[FFF80000] "},
      // step 0 would never end; its test does not stop the others.
      {&vel, false, 0xFFF80000, 0, 0xFFF80000, 0xFFF80100, "step[0000] == 0 "},
      {&zr4, true, 0x06000000, 0, 0x06000000, 0x06070001,
       "check_end[06070001] < selectedModel.ApplStart[06000000] || "
       "check_end[06070001] > selectedModel.ApplEnd[06070000] step[0000] == 0 "},
      // A file without address records: the walk would leave the image.
      {&zr4, true, 0, 1, 0x06000000, 0x06000100,
       "check_end[06000100] > regionBase[00000000] + imageSize[00200000] "},
      {&vel, false, 0x06000000, 1, 0xFFF80000, 0xFFF80100,
       "check_end[FFF80100] > regionBase[06000000] + imageSize[00200000] "},
      {&vel, false, 0xFFFA0000, 1, 0xFFF80000, 0xFFF80100,
       "check_start[FFF80000] < regionBase[FFFA0000] "},
  };
  // Each case fails with nothing printed when both outputs are off. With diagnostics alone, it
  // prints exactly the listed text on one line.
  for (const auto& c : cases) {
    LoadedImage loaded = image(c.base, c.appl);
    putHeader(loaded, c.step, c.start, c.end);
    Result quiet = run(loaded, *c.m, false, false);
    EXPECT_FALSE(quiet.ok) << c.extra;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(run(loaded, *c.m, false, true).out, c.extra);
  }
  // With -q alone: the calculating line, no diagnostics.
  LoadedImage loaded = image(0x06000000, true);
  // The header is the untouched fill. Info alone shows its fields, but there are no diagnostics
  // and no Checksum line, since the header is rejected.
  EXPECT_EQ(run(loaded, zr4, true, false).out,
            "Calculating Checksum: step = ffff, start = ffffffff, end = "
            "ffffffff\n");
}

// The walk's guard at the image's end, reached only by a region larger
// than the image: a model of the test's own.
TEST(Header, WalkGuardAtTheImagesEnd) {
  const ModelConfig low = modelRow("LOW", 0xFFF80000, 0x7E000, 0x00100000, 0x00200000);
  LoadedImage loaded = image(0, true);
  // The 16 fill bytes from 0x1FFFF0 up to the image's end sum to 16 * 255 = 0x0FF0, and the walk
  // may end exactly at kImageSize.
  putHeader(loaded, 1, 0x001FFFF0, 0x00200000);
  const Result atEnd = run(loaded, low, false, true);
  EXPECT_TRUE(atEnd.ok);
  EXPECT_EQ(atEnd.checksum, 0x0FF0);
  EXPECT_EQ(atEnd.out, "");
  // One byte further, check_end less the base exceeds the image size. Only the walk guard's line
  // is printed, so the range tests let this header pass.
  putHeader(loaded, 1, 0x001FFFF0, 0x00200001);
  const Result past = run(loaded, low, false, true);
  EXPECT_FALSE(past.ok);
  EXPECT_EQ(past.out, "check_end[00200001] > regionBase[00000000] + imageSize[00200000] ");
}

TEST(Header, OsRegionBoundsAreInclusiveAndStartHasNoUpperTest) {
  LoadedImage loaded = image(0xFFF80000, false);
  // Start equals OsStart and end equals OsEnd, and both pass. The sum runs with step 2 over
  // offsets 0 to 0xFFFEA000 - 0xFFF80000 = 0x6A000.
  putHeader(loaded, 2, 0xFFF80000, 0xFFFEA000);
  Result r = run(loaded, model("VEL7316"), false, false);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.checksum, loaded.sum(0, 0x6A000, 2));

  // Without -m no header passes.
  ModelConfig none{};
  // With an all-zero model and an application image, start 0 and end 0 both lie in [0, 0]. Start
  // is not below end, though, so the header fails.
  LoadedImage zero = image(0, true);
  putHeader(zero, 1, 0, 0);
  EXPECT_FALSE(run(zero, none, false, false).ok);
}
