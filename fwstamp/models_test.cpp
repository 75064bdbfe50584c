#include "models.h"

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
  for (const auto& c : cases) {
    ModelConfig* row = findModel(c.name);
    if (c.row < 0)
      EXPECT_EQ(row, nullptr) << c.name;
    else
      EXPECT_EQ(row, &supportedModels[c.row]) << c.name;
  }
}

TEST(Models, SelectionComputesEndsAndReplacesTheWholeSelection) {
  ModelConfig selected{};
  EXPECT_EQ(selected.OsEnd, 0u);
  EXPECT_EQ(selected.ApplEnd, 0u);

  selectModel(supportedModels[5], selected);
  EXPECT_STREQ(selected.ModelName, "VEL7316_RMLDR");
  EXPECT_EQ(selected.OsEnd, 0x00018000u);
  EXPECT_EQ(selected.ApplEnd, 0xFFFF8000u);

  selectModel(supportedModels[0], selected);
  selectModel(supportedModels[0], selected);  // ends do not accumulate
  EXPECT_EQ(selected.OsEnd, 0xFFFFE000u);
  EXPECT_EQ(selected.ApplEnd, 0x06070000u);

  selectModel(supportedModels[4], selected);
  EXPECT_STREQ(selected.ModelName, "VEL7316");
  EXPECT_EQ(selected.OsStart, 0xFFF80000u);
  EXPECT_EQ(selected.MaxOsSize, 0x0006A000u);
  EXPECT_EQ(selected.OsEnd, 0xFFFEA000u);
  EXPECT_EQ(selected.ApplEnd, 0xFFFF8000u);
}

TEST(Models, EveryRowHoldsItsRegions) {
  const struct {
    const char* name;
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
  for (size_t i = 0; i < kModelCount; ++i) {
    const auto& want = rows[i];
    ASSERT_STREQ(supportedModels[i].ModelName, want.name);
    ModelConfig m{};
    selectModel(supportedModels[i], m);
    EXPECT_EQ(m.OsStart, want.osStart) << want.name;
    EXPECT_EQ(m.MaxOsSize, want.maxOs) << want.name;
    EXPECT_EQ(m.OsEnd, want.osEnd) << want.name;
    EXPECT_EQ(m.ApplStart, want.applStart) << want.name;
    EXPECT_EQ(m.MaxApplSize, want.maxAppl) << want.name;
    EXPECT_EQ(m.ApplEnd, want.applEnd) << want.name;
  }
}
