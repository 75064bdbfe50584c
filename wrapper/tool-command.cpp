#include "tool-command.h"

#include <cstring>

namespace {
constexpr char kMarker[] = "-wrapper.exe";
constexpr char kLinkOption[] = "--use-gcc-to-link";
constexpr size_t kExeSuffixLength = 5;  // ".exe "

// Independent of any locale: only A-Z change, so no byte of a multi-byte
// UTF-8 character does.
std::string lowerCased(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

std::string resolveToolCommand(const char* invocationName) {
  std::string name = lowerCased(invocationName);
  size_t marker = name.find(kMarker);
  if (marker != std::string::npos) name.resize(marker);
  return name + ".exe ";
}

void applyLinkOption(int argc, char** argv, std::string& toolCommand) {
  if (argc < 3 || std::strcmp(argv[1], kLinkOption) != 0 ||
      lowerCased(argv[0]).find(kMarker) == std::string::npos)
    return;
  std::memset(argv[1], ' ', sizeof kLinkOption - 1);
  // A cut name shorter than two characters is replaced whole.
  size_t cutLength = toolCommand.size() - kExeSuffixLength;
  toolCommand.resize(cutLength >= 2 ? cutLength - 2 : 0);
  toolCommand += "gcc.exe ";
}
