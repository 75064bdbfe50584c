#include "interpreter-plan.h"

#include <string>

#include "gtest/gtest.h"

TEST(InterpreterPlan, PosixTriesComspecThenTheShell) {
  auto calls = posixInterpreterCalls("/a b/t.exe ", "/a b/t.exe x ", "recorder");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].program, "recorder");
  EXPECT_TRUE(calls[0].searchPath);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"/c", "\"\"/a b/t.exe\" x \""}));
  EXPECT_EQ(calls[1].program, "/bin/sh");
  EXPECT_FALSE(calls[1].searchPath);
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"-c", "'/a b/t.exe' x "}));
  EXPECT_EQ(posixInterpreterCalls("t.exe ", "t.exe ", "").size(), 1u);
  EXPECT_EQ(posixInterpreterCalls("t.exe ", "t.exe ", nullptr).size(), 1u);
}

TEST(InterpreterPlan, WindowsFallsBackToTheSystemFoldersCmdOnly) {
  const std::string system = "C:\\Windows\\system32";
  EXPECT_EQ(windowsInterpreters("C:\\x\\cmd.exe", true, system),
            (std::vector<std::string>{"C:\\x\\cmd.exe", "C:\\Windows\\system32\\cmd.exe"}));
  // Unset, or naming nothing that starts: the system folder's, never a
  // cmd.exe from the search path or the current folder.
  for (const auto& [comspec, starts] : {std::pair{"", false}, std::pair{"C:\\missing.exe", false},
                                        std::pair{"\"C:\\q\\cmd.exe\"", false}})
    EXPECT_EQ(windowsInterpreters(comspec, starts, system + "\\"),
              std::vector<std::string>{"C:\\Windows\\system32\\cmd.exe"});

  for (const char* cmd : {"C:\\Windows\\System32\\CMD.EXE", "cmd.exe", "c:/x/cmd", "d:cmd.exe"})
    EXPECT_TRUE(isCmdExe(cmd)) << cmd;
  for (const char* other : {"C:\\tools\\recorder.exe", "xcmd.exe", "cmd.exe\\sh.exe"})
    EXPECT_FALSE(isCmdExe(other)) << other;
}

TEST(InterpreterPlan, LongLinesAreStartedDirectlyOrRefused) {
  const std::string tool = "c:\\tools\\xyz-elf-ld.exe ";
  auto line = [&](size_t length, const std::string& tail = "") {
    std::string l = tool + tail;
    l += std::string(length - l.size() - 1, 'a');
    return l + " ";
  };
  EXPECT_EQ(windowsRoute(tool, line(8191), true).kind, Route::Interpreter);
  EXPECT_EQ(windowsRoute(tool, line(8191), false).kind, Route::Interpreter);
  EXPECT_EQ(windowsRoute(tool, line(8192), true).kind, Route::Direct);
  EXPECT_EQ(windowsRoute(tool, line(32766), true).kind, Route::Direct);

  const Route tooLong = windowsRoute(tool, line(32767), true);
  EXPECT_EQ(tooLong.kind, Route::TooLong);
  EXPECT_EQ(tooLong.cause,
            "the command line is 32767 characters long, more than the 32766 that Windows takes");
  const Route notCmd = windowsRoute(tool, line(10400), false);
  EXPECT_EQ(notCmd.kind, Route::TooLong);
  EXPECT_EQ(notCmd.cause,
            "the command line is 10400 characters long, more than the 8191 that cmd.exe takes");
  for (char special : std::string("&|<>^%()!")) {
    const Route r = windowsRoute(tool, line(9000, std::string("x") + special + " "), true);
    EXPECT_EQ(r.kind, Route::TooLong) << special;
    EXPECT_EQ(r.cause, "the command line is 9000 characters long, more than the 8191 that "
                       "cmd.exe takes, and it holds characters cmd.exe acts on");
  }
  // Parentheses inside the quoted path are the path's; % is not.
  const std::string quoted = "c:\\program files (x86)\\ld.exe ";
  EXPECT_EQ(windowsRoute(quoted, quoted + std::string(9000, 'a'), true).kind, Route::Direct);
  EXPECT_EQ(directCommandLine(quoted, quoted + "a b "), "\"c:\\program files (x86)\\ld.exe\" a b ");
  EXPECT_EQ(directCommandLine(tool, tool + "a "), tool + "a ");
  const std::string percent = "c:\\100%\\ld.exe ";
  EXPECT_EQ(windowsRoute(percent, percent + std::string(9000, 'a'), true).kind, Route::TooLong);

  // Windows counts UTF-16 units: 2 for a character beyond U+FFFF.
  EXPECT_EQ(utf16Length("a\xC4\x81\xE5\xB7\xA5\xF0\x9F\x98\x80"), 1u + 1 + 1 + 2);
  std::string wide = tool;
  for (int i = 0; i < 3000; ++i) wide += "\xE5\xB7\xA5";  // 9000 bytes, 3000 units
  EXPECT_EQ(windowsRoute(tool, wide + " ", false).kind, Route::Interpreter);
}
