#include "arguments.h"

#include <cstdio>
#include <cstring>

namespace {

void addLine(std::string& line, std::vector<std::string>& argList) {
  // The text of a line is what a C string of it would hold.
  size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  if (!line.empty()) argList.push_back(line);
  line.clear();
}

}  // namespace

void readResponseFile(const char* fileName, std::vector<std::string>& argList) {
  FILE* file = std::fopen(fileName, "rb");
  if (!file) return;
  std::string line;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
    const char* p = buf;
    const char* end = buf + n;
    while (p < end) {
      auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!lf) {
        line.append(p, end);
        break;
      }
      line.append(p, lf);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      addLine(line, argList);
      p = lf + 1;
    }
  }
  std::fclose(file);
  addLine(line, argList);  // a last line without a line break
}

void collectArguments(int argc, char** argv, std::vector<std::string>& argList) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '@')
      readResponseFile(argv[i] + 1, argList);
    else
      argList.emplace_back(argv[i]);
  }
}

std::string composeCommandLine(const std::string& toolCommand,
                               const std::vector<std::string>& argList) {
  size_t length = toolCommand.size();
  for (const std::string& arg : argList) length += arg.size() + 1;
  std::string commandLine;
  commandLine.reserve(length);
  commandLine += toolCommand;
  for (const std::string& arg : argList) {
    commandLine += arg;
    commandLine += ' ';
  }
  return commandLine;
}
