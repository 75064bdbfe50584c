/*
 * Checks failureLine over a table of results, each given the same system text, covering both
 * failure kinds and causes with and without a system error.
 */
#include "run-result.h"

#include "gtest/gtest.h"

TEST(RunResult, FailureLineNamesTheCauseThenTheSystemsWords) {
  using Kind = RunResult::Kind;
  const struct {
    RunResult result;
    const char* line;
  } cases[] = {
      {{Kind::CannotRun, -1, {}, 2}, "Cannot run the command interpreter: No such file\n"},
      {{Kind::CannotWait, -1, {}, 10}, "Cannot wait for the command interpreter: No such file\n"},
      {{Kind::CannotRun, -1, "ld.exe", 2}, "Cannot run the command interpreter: ld.exe: No such file\n"},
      {{Kind::CannotRun, -1, "the command line is too long", 0},
       "Cannot run the command interpreter: the command line is too long\n"},
  };
  // With systemError 0 the given text is dropped, as the last case shows.
  for (const auto& c : cases) EXPECT_EQ(failureLine(c.result, "No such file"), c.line);
}
