#include "process-group.h"

#include "gtest/gtest.h"

TEST(ProcessGroup, PlaceFollowsTheTerminalsForeground) {
  EXPECT_EQ(jobPlace(std::nullopt, 40), JobPlace::NoTerminal);
  EXPECT_EQ(jobPlace(40, 40), JobPlace::Foreground);
  EXPECT_EQ(jobPlace(41, 40), JobPlace::Background);
  // A terminal without a foreground job answers a group that does not exist.
  EXPECT_EQ(jobPlace(0x7fffffff, 40), JobPlace::Background);
}

TEST(ProcessGroup, ForegroundFromDevTtyElseFromTheStreams) {
  const std::optional<long> none;
  struct Row {
    std::optional<long> devTty;
    std::array<std::optional<long>, 3> streams;
    std::optional<long> foreground;
  };
  const Row rows[] = {
      {40, {41, 41, 41}, 40},        // /dev/tty answers
      {none, {none, 42, 43}, 42},    // no /dev/tty node: the first stream that is the terminal
      {none, {44, none, none}, 44},  // only standard input at the terminal
      {none, {none, none, none}, none},
  };
  for (const Row& row : rows) EXPECT_EQ(controllingForeground(row.devTty, row.streams), row.foreground);
}

TEST(ProcessGroup, RuleForEachPlace) {
  struct Row {
    JobPlace place;
    bool ownGroup;
    Relay termination, keyboard;
  };
  const Row rows[] = {
      {JobPlace::NoTerminal, true, Relay::ToToolGroup, Relay::ToToolGroup},
      {JobPlace::Foreground, false, Relay::ToInterpreter, Relay::Ignore},
      {JobPlace::Background, false, Relay::ToInterpreter, Relay::ToInterpreter},
  };
  for (const Row& row : rows) {
    const GroupRule rule = groupRule(row.place);
    SCOPED_TRACE(static_cast<int>(row.place));
    EXPECT_EQ(rule.ownGroup, row.ownGroup);
    EXPECT_EQ(rule.termination, row.termination);
    EXPECT_EQ(rule.keyboard, row.keyboard);
  }
}
