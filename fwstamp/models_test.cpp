/*
 * Checks that findModel matches whole names only, and pins every row of supportedModels, the
 * computed ends included, against values written out by hand.
 */
#include "models.h"

#include <iterator>

#include "gtest/gtest.h"

TEST(Models, FindsWholeCaseSensitiveNamesOnly) {
  const struct {
    const char* name;
    int row;  // -1: none
  } cases[] = {
      {"ZR4_PLUS", 0},       {"VEL7316", 4},   {"VEL7316_RMLDR", 5},
      {"GHW8861", 7},        {"zr4_plus", -1}, {"ZR4_PLUS ", -1},
      {"ZR4", -1},           {"", -1},         {"VEL7316_RMLDR_X", -1},
  };
  // Lookup is an exact strcmp, so case, a trailing space, a prefix or a longer name all miss, and
  // the empty name matches no row.
  for (const auto& c : cases) {
    const ModelConfig* row = findModel(c.name);
    if (c.row < 0)
      EXPECT_EQ(row, nullptr) << c.name;
    else
      EXPECT_EQ(row, &supportedModels[c.row]) << c.name;
  }
}

TEST(Models, EveryRowHoldsItsRegions) {
  const struct {
    const char* name;
    // The ends are start + size, e.g. 0xFFF80000 + 0x7E000 = 0xFFFFE000.
    uint32_t osStart, maxOs, applStart, maxAppl, osEnd, applEnd;
  } rows[] = {
      {"ZR4_PLUS", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
      {"BDX7100", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
      {"MTQ4421", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
      {"MTQ4423", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
      {"VEL7316", 0xFFF80000, 0x6A000, 0xFFFE0000, 0x18000, 0xFFFEA000, 0xFFFF8000},
      {"VEL7316_RMLDR", 0x00010000, 0x8000, 0xFFFE0000, 0x18000, 0x00018000, 0xFFFF8000},
      {"PRN3318", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
      {"GHW8861", 0xFFF80000, 0x7E000, 0x06000000, 0x70000, 0xFFFFE000, 0x06070000},
  };
  // A row added to the table and not here, or the other way round, fails
  // here rather than reading past either.
  ASSERT_EQ(std::size(rows), std::size(supportedModels));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& want = rows[i];
    const ModelConfig& m = supportedModels[i];
    // A wrong name stops the test here, so later fields are not reported under the wrong row.
    ASSERT_STREQ(m.ModelName, want.name);
    EXPECT_EQ(m.OsStart, want.osStart) << want.name;
    EXPECT_EQ(m.MaxOsSize, want.maxOs) << want.name;
    EXPECT_EQ(m.OsEnd, want.osEnd) << want.name;
    EXPECT_EQ(m.ApplStart, want.applStart) << want.name;
    EXPECT_EQ(m.MaxApplSize, want.maxAppl) << want.name;
    EXPECT_EQ(m.ApplEnd, want.applEnd) << want.name;
  }
}
