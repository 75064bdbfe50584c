#include "interpreter-plan.h"

#include <set>
#include <string>

#include "gtest/gtest.h"
#include "quoting.h"

namespace {

// A file system holding just these files.
IsFile files(std::set<std::string> paths) {
  return [paths = std::move(paths)](const std::string& path) { return paths.count(path) > 0; };
}

const std::string kSystem = "C:\\Windows\\system32";
const std::string kCmd = kSystem + "\\cmd.exe";

// The tool with arguments that make a cmd.exe line of `length` characters.
Command commandOfLength(size_t length, const std::string& executable = "c:\\tools\\ld.exe",
                        const std::string& first = "") {
  Command c{executable, {}};
  if (!first.empty()) c.arguments.push_back(first);
  const size_t used = composeCommandLine(c).size();
  c.arguments.push_back(std::string(length - used - 1, 'a'));
  return c;
}

}  // namespace

TEST(InterpreterPlan, PosixTriesComspecThenTheShell) {
  const Command command{"/a b/t.exe", {"x"}};
  auto calls = posixPlan(command, "recorder");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].program, "recorder");
  EXPECT_TRUE(calls[0].searchPath);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"/c", "\"\"/a b/t.exe\" x \""}));
  EXPECT_EQ(calls[1].program, "/bin/sh");
  EXPECT_FALSE(calls[1].searchPath);
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"-c", "'/a b/t.exe' x "}));
  EXPECT_EQ(posixPlan(command, "").size(), 1u);
  EXPECT_EQ(posixPlan(command, nullptr).size(), 1u);
}

// Under the exact forwarding the shell adds nothing: where it would read
// the line otherwise than a direct call, or cannot be given it, the tool
// alone starts, with argument 0 as the build named it.
TEST(InterpreterPlan, PosixStartsTheToolItselfWhereTheShellWouldReadItOtherwise) {
  const struct {
    Command command;
    bool direct;
  } cases[] = {
      {{"echo", {"a b"}}, true},   // a builtin
      {{"if", {"x"}}, true},       // a reserved word
      {{"[", {"x"}}, true},
      {{"./echo", {"x"}}, false},  // a path is never a builtin
      {{"echo-x", {"x"}}, false},
      {{"ld", {std::string(128 * 1024 - 5, 'a')}}, false},  // "ld " and the blank: one byte short
      {{"ld", {std::string(128 * 1024 - 4, 'a')}}, true},
      {{"echo", {"x"}, Forwarding::Unquoted}, false},
  };
  for (const auto& c : cases) {
    const std::vector<PosixCall> calls = posixPlan(c.command, "rec");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].direct, c.direct) << c.command.executable;
    if (!c.direct) continue;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, c.command.executable);
    EXPECT_EQ(calls[0].searchPath, c.command.executable.find('/') == std::string::npos);
    EXPECT_EQ(argumentsOf(calls[0], c.command), c.command.arguments);
  }
  // The limit is the system's, passed in.
  EXPECT_TRUE(posixPlan({"ld", {std::string(100, 'a')}}, nullptr, 100)[0].direct);
  // A name starting with - or + is quoted: the shell would read it as its options.
  EXPECT_EQ(posixPlan({"-ld", {"x"}}, nullptr)[0].arguments[1], "'-ld' x ");
  EXPECT_EQ(posixPlan({"+ld", {"x"}}, nullptr)[0].arguments[1], "'+ld' x ");
  // cmd.exe named by COMSPEC gets /d first; another interpreter just /c.
  EXPECT_EQ(posixPlan({"ld", {"x"}}, "/w/cmd.exe")[0].arguments,
            (std::vector<std::string>{"/d", "/c", "ld x "}));
  EXPECT_EQ(posixPlan({"ld", {"x"}, Forwarding::Unquoted}, "/w/cmd.exe")[0].arguments,
            (std::vector<std::string>{"/c", "ld x "}));
}

TEST(InterpreterPlan, PosixProgramIsLookedUpAsAPathSearchDoes) {
  using Files = std::vector<std::string>;
  const std::string longFolder = std::string(4096, 'x') + ":/b";
  const struct {
    PosixCall call;
    const char* path;
    Files candidates;
  } cases[] = {
      {{"/bin/sh", false, {}}, "/x", {"/bin/sh"}},
      {{"rec", false, {}}, "/x", {"rec"}},  // not searched: the current folder's
      {{"rec", true, {}}, "/a:/b/", {"/a/rec", "/b//rec"}},
      {{"rec", true, {}}, ":/a::/b:", {"rec", "/a/rec", "rec", "/b/rec", "rec"}},
      {{"rec", true, {}}, "", {"rec"}},
      {{"rec", true, {}}, nullptr, {"/bin/rec", "/usr/bin/rec"}},
      {{"tools/rec", true, {}}, "/a", {"tools/rec"}},  // a folder: never searched
      {{"", true, {}}, "/a", {}},
      // A folder too long for a path is passed over, not the end of the search.
      {{"rec", true, {}}, longFolder.c_str(), {"/b/rec"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(programCandidates(c.call, c.path), c.candidates)
        << c.call.program << " on " << (c.path ? c.path : "(no PATH)");
}

TEST(InterpreterPlan, WindowsTriesComspecThenTheSystemFoldersCmdOnly) {
  const Command command{"c:\\program files\\ld.exe", {"-o", "x"}};
  const std::string line = " /c \"\"c:\\program files\\ld.exe\" -o x \"";
  const WindowsPlan plan = windowsPlan(command, {"rec.exe", "C:\\a;\"C:\\b\"", kSystem},
                                       files({"C:\\b\\rec.exe", kCmd}));
  ASSERT_FALSE(plan.refusal);
  ASSERT_EQ(plan.calls.size(), 2u);
  EXPECT_EQ(plan.calls[0].program, "C:\\b\\rec.exe");
  EXPECT_EQ(plan.calls[0].commandLine, "\"C:\\b\\rec.exe\"" + line);
  EXPECT_FALSE(plan.calls[0].direct);
  EXPECT_EQ(plan.calls[1].program, kCmd);
  // cmd.exe with /d: no AutoRun command runs first; the unquoted
  // forwarding starts it as before.
  EXPECT_EQ(plan.calls[1].commandLine, "\"" + kCmd + "\" /d" + line);
  const Command unquoted{command.executable, command.arguments, Forwarding::Unquoted};
  EXPECT_EQ(windowsPlan(unquoted, {"", "", kSystem}, files({kCmd})).calls[0].commandLine,
            "\"" + kCmd + "\" /c \"\"c:\\program files\\ld.exe\" -o x \"");

  // An interpreter path with blanks is quoted before "/c".
  const WindowsPlan blanks = windowsPlan(command, {"C:\\my tools\\rec.exe", "", kSystem},
                                         files({"C:\\my tools\\rec.exe", kCmd}));
  EXPECT_EQ(blanks.calls[0].commandLine, "\"C:\\my tools\\rec.exe\"" + line);
  // A bare "cmd.exe" is looked up on PATH only, never in the current folder.
  const WindowsPlan bare = windowsPlan(command, {"cmd.exe", "C:\\path", kSystem},
                                       files({".\\cmd.exe", kCmd}));
  ASSERT_EQ(bare.calls.size(), 1u);
  EXPECT_EQ(bare.calls[0].program, kCmd);

  // Unset, or naming nothing that starts: the system folder's, never a
  // cmd.exe from the search path or the current folder.
  for (const char* comspec : {"", "C:\\missing.exe", "\"C:\\q\\cmd.exe\"", "C:\\dir", "none.exe"}) {
    const WindowsPlan p = windowsPlan(command, {comspec, "C:\\path", kSystem + "\\"},
                                      files({".\\cmd.exe", "C:\\q\\cmd.exe", kCmd}));
    ASSERT_EQ(p.calls.size(), 1u) << comspec;
    EXPECT_EQ(p.calls[0].program, kCmd) << comspec;
  }
}

TEST(InterpreterPlan, WindowsStartsLongLinesDirectlyOrRefuses) {
  const WindowsEnvironment env{"", "C:\\bin", kSystem};
  const IsFile system = files({kCmd, "c:\\tools\\ld.exe", "C:\\bin\\ld.exe", ".\\ld.exe"});
  auto plan = [&](const Command& c, const WindowsEnvironment& e = {"", "C:\\bin", kSystem}) {
    return windowsPlan(c, e, system);
  };
  auto cause = [](const WindowsPlan& p) { return p.refusal ? p.refusal->cause : "(none)"; };

  EXPECT_FALSE(plan(commandOfLength(8191)).calls[0].direct);
  const WindowsPlan direct = plan(commandOfLength(8192));
  ASSERT_EQ(direct.calls.size(), 1u);
  EXPECT_TRUE(direct.calls[0].direct);
  EXPECT_EQ(direct.calls[0].program, "c:\\tools\\ld.exe");
  EXPECT_EQ(direct.calls[0].commandLine, composeCommandLine(commandOfLength(8192)));
  EXPECT_TRUE(plan(commandOfLength(32766)).calls[0].direct);
  EXPECT_EQ(cause(plan(commandOfLength(32767))),
            "the command line is 32767 characters long, more than the 32766 that Windows takes");

  // An interpreter that is not cmd.exe gets no direct start.
  const WindowsPlan notCmd =
      windowsPlan(commandOfLength(10400), {"C:\\rec.exe", "", kSystem}, files({"C:\\rec.exe"}));
  EXPECT_TRUE(notCmd.calls.empty());
  EXPECT_EQ(cause(notCmd),
            "the command line is 10400 characters long, more than the 8191 that cmd.exe takes");
  // Started directly, the tool gets each argument as it stands; under the
  // unquoted forwarding that would not be what cmd.exe had made of it.
  for (char special : std::string("&|<>^%()!")) {
    Command c = commandOfLength(9000, "c:\\tools\\ld.exe", std::string("x") + special);
    const WindowsPlan exact = plan(c);
    ASSERT_EQ(exact.calls.size(), 1u) << special;
    EXPECT_TRUE(exact.calls[0].direct) << special;
    EXPECT_EQ(exact.calls[0].commandLine, directCommandLine(c)) << special;
    c.forwarding = Forwarding::Unquoted;
    EXPECT_EQ(cause(plan(c)),
              "the command line is 9000 characters long, more than the 8191 that cmd.exe takes, "
              "and it holds characters cmd.exe acts on")
        << special;
  }

  // Parentheses inside the quoted path are the path's; % is not.
  const std::string parens = "c:\\program files (x86)\\ld.exe";
  const WindowsPlan quoted = windowsPlan(commandOfLength(9000, parens), env, files({parens}));
  ASSERT_EQ(quoted.calls.size(), 1u);
  EXPECT_EQ(quoted.calls[0].commandLine.substr(0, parens.size() + 3), "\"" + parens + "\" ");
  // Too long even to start directly: the length of the line that would have
  // been started, without the quotes cmd.exe needs around a path with '/'.
  const std::string slashes = "c:/tools/ld.exe";
  EXPECT_EQ(cause(windowsPlan(commandOfLength(32767, slashes), env, files({kCmd, slashes}))),
            "the command line is 32767 characters long, more than the 32766 that Windows takes");
  for (const std::string tool : {"c:\\100%\\ld.exe", "c:\\bang!\\ld.exe"}) {
    Command c = commandOfLength(9000, tool);
    EXPECT_TRUE(windowsPlan(c, env, files({kCmd, tool})).calls[0].direct) << tool;
    c.forwarding = Forwarding::Unquoted;
    EXPECT_EQ(cause(windowsPlan(c, env, files({kCmd, tool}))),
              "the command line is 9000 characters long, more than the 8191 that cmd.exe takes, "
              "and it holds characters cmd.exe acts on")
        << tool;
  }

  // COMSPEC naming a folder is passed over: the system's cmd.exe, and so a
  // direct start for a long line.
  const WindowsPlan folder =
      windowsPlan(commandOfLength(9000), {"C:\\dir", "", kSystem},
                  [&](const std::string& path) { return path != "C:\\dir" && system(path); });
  ASSERT_EQ(folder.calls.size(), 1u);
  EXPECT_TRUE(folder.calls[0].direct);

  // A bare name is found as cmd.exe finds it: the current folder, then PATH.
  EXPECT_EQ(plan(commandOfLength(9000, "ld.exe")).calls[0].program, ".\\ld.exe");
  EXPECT_EQ(windowsPlan(commandOfLength(9000, "ld.exe"), env, files({kCmd, "C:\\bin\\ld.exe"}))
                .calls[0]
                .program,
            "C:\\bin\\ld.exe");
  // With NoDefaultCurrentDirectoryInExePath set, PATH only, as cmd.exe.
  WindowsEnvironment pathOnly = env;
  pathOnly.noCurrentFolderSearch = true;
  EXPECT_EQ(plan(commandOfLength(9000, "ld.exe"), pathOnly).calls[0].program, "C:\\bin\\ld.exe");
  const WindowsPlan missing = plan(commandOfLength(9000, "c:\\gone\\ld.exe"));
  ASSERT_TRUE(missing.refusal);
  EXPECT_EQ(missing.refusal->cause, "c:\\gone\\ld.exe");
  EXPECT_EQ(missing.refusal->systemError, kFileNotFound);
  EXPECT_EQ(missing.refusal->status, kCommandNotFound);  // as cmd.exe ends for it
  EXPECT_EQ(plan(commandOfLength(32767)).refusal->status, -1);

  // Windows counts UTF-16 units: 2 for a character beyond U+FFFF.
  EXPECT_EQ(utf16Length("a\xC4\x81\xE5\xB7\xA5\xF0\x9F\x98\x80"), 1u + 1 + 1 + 2);
  std::string wide;
  for (int i = 0; i < 3000; ++i) wide += "\xE5\xB7\xA5";  // 9000 bytes, 3000 units
  EXPECT_FALSE(plan({"c:\\tools\\ld.exe", {wide}}).calls[0].direct);
}

// What cmd.exe cannot carry literally (% and !, expanded even in quotes, a
// line end) starts the tool directly at any length, whichever interpreter
// COMSPEC names; on POSIX /bin/sh runs it.
TEST(InterpreterPlan, WhatCmdCannotCarryStartsTheToolDirectly) {
  const IsFile system = files({kCmd, "C:\\rec.exe", "c:\\tools\\ld.exe"});
  for (const char* arg : {"%WINDIR%", "-DFMT=\"%d\"", "!x!", "a\nb"}) {
    const Command command{"c:\\tools\\ld.exe", {"-c", arg}};
    for (const char* comspec : {"", "C:\\rec.exe"}) {
      const WindowsPlan plan = windowsPlan(command, {comspec, "", kSystem}, system);
      ASSERT_EQ(plan.calls.size(), 1u) << arg;
      EXPECT_TRUE(plan.calls[0].direct) << arg;
      EXPECT_EQ(plan.calls[0].program, "c:\\tools\\ld.exe");
      EXPECT_EQ(plan.calls[0].commandLine, "c:\\tools\\ld.exe -c " + crtQuoted(arg) + " ");
    }
    const std::vector<PosixCall> posix = posixPlan(command, "rec");
    ASSERT_EQ(posix.size(), 1u) << arg;
    EXPECT_EQ(posix[0].program, "/bin/sh");
    // Unquoted, cmd.exe gets it, as before.
    const Command unquoted{command.executable, command.arguments, Forwarding::Unquoted};
    EXPECT_FALSE(windowsPlan(unquoted, {"", "", kSystem}, system).calls[0].direct) << arg;
    EXPECT_EQ(posixPlan(unquoted, "rec").size(), 2u) << arg;
  }
  // The same through cmd.exe where it can carry it: escaped for it.
  const WindowsPlan escaped =
      windowsPlan({"c:\\tools\\ld.exe", {"a&b", "x y"}}, {"", "", kSystem}, system);
  EXPECT_EQ(escaped.calls[0].commandLine, "\"" + kCmd + "\" /d /c c:\\tools\\ld.exe a^&b \"x y\" ");
}

// The real cmd.exe reads "/" in a command's path as a switch: on Windows a
// path written with "/" is quoted; a long line's direct start needs none.
TEST(InterpreterPlan, WindowsQuotesAPathWrittenWithSlashes) {
  const IsFile system = files({kCmd, "../tools/ld.exe"});
  const WindowsPlan plan = windowsPlan({"../tools/ld.exe", {"-o", "x"}}, {"", "", kSystem}, system);
  EXPECT_EQ(plan.calls[0].commandLine, "\"" + kCmd + "\" /d /c \"\"../tools/ld.exe\" -o x \"");
  const WindowsPlan direct =
      windowsPlan(commandOfLength(9000, "../tools/ld.exe"), {"", "", kSystem}, system);
  EXPECT_TRUE(direct.calls[0].direct);
  EXPECT_EQ(direct.calls[0].commandLine.substr(0, 16), "../tools/ld.exe ");
  // POSIX: an interpreter named by COMSPEC gets the path as before.
  EXPECT_EQ(posixPlan({"../tools/ld.exe", {"x"}}, "rec")[0].arguments[1], "../tools/ld.exe x ");
}

TEST(InterpreterPlan, CmdExeIsKnownByItsFileName) {
  for (const char* cmd : {"C:\\Windows\\System32\\CMD.EXE", "cmd.exe", "c:/x/cmd", "d:cmd.exe"})
    EXPECT_TRUE(isCmdExe(cmd)) << cmd;
  for (const char* other : {"C:\\tools\\recorder.exe", "xcmd.exe", "cmd.exe\\sh.exe"})
    EXPECT_FALSE(isCmdExe(other)) << other;
}

// The caller's redirections reach the tool through inherited handles, and
// the wrapper's own standard handles are given, in every case; the job is
// entered from the creation wherever the system takes the job list.
TEST(InterpreterPlan, WindowsCreation) {
  using Job = WindowsCreation::Job;
  const struct {
    bool console, job, jobList;
    bool noWindow;
    Job entry;
  } cases[] = {
      {true, true, true, false, Job::FromCreation},
      {true, true, false, false, Job::Suspended},
      {false, true, true, true, Job::FromCreation},
      {true, false, true, false, Job::None},
      {false, false, false, true, Job::None},
  };
  for (const auto& c : cases) {
    const WindowsCreation creation = windowsCreation(c.console, c.job, c.jobList);
    EXPECT_TRUE(creation.inheritHandles);
    EXPECT_TRUE(creation.standardHandles);
    EXPECT_EQ(creation.noWindow, c.noWindow) << c.console;
    EXPECT_EQ(creation.job, c.entry) << c.job << c.jobList;
  }
}

// What CreateProcessW gets: handles inherited (a tool's output the caller
// redirected reaches its file), the wrapper's standard handles, no window
// without a console, and the way into the job.
TEST(InterpreterPlan, WindowsCreateProcessArguments) {
  using namespace win32;
  struct Case {
    bool console, job, jobList;
    unsigned long creationFlags;
    bool jobAttribute;
  };
  const Case cases[] = {
      {true, true, true, kExtendedStartupInfoPresent, true},
      {true, true, false, kCreateSuspended, false},
      {false, true, true, kCreateNoWindow | kExtendedStartupInfoPresent, true},
      {true, false, false, 0, false},
      {false, false, false, kCreateNoWindow, false},
  };
  for (const Case& c : cases) {
    const CreateProcessArguments arguments =
        createProcessArguments(windowsCreation(c.console, c.job, c.jobList));
    SCOPED_TRACE(testing::Message() << c.console << c.job << c.jobList);
    EXPECT_TRUE(arguments.inheritHandles);
    EXPECT_EQ(arguments.startupFlags, kStartfUseStdHandles);
    EXPECT_EQ(arguments.creationFlags, c.creationFlags);
    EXPECT_EQ(arguments.jobAttribute, c.jobAttribute);
  }
}

// Ctrl-C and Ctrl-Break are the interpreter's to decide on: the wrapper
// takes them and waits for it; so it does for the rest.
TEST(InterpreterPlan, WindowsConsoleEventsLeaveTheWrapperWaiting) {
  for (ConsoleEvent event : {ConsoleEvent::CtrlC, ConsoleEvent::CtrlBreak, ConsoleEvent::Close,
                             ConsoleEvent::Logoff, ConsoleEvent::Shutdown})
    EXPECT_TRUE(wrapperOutlives(event)) << static_cast<int>(event);
}
