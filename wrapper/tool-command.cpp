#include "tool-command.h"

namespace {
constexpr std::string_view kMarker = "-wrapper.exe";
constexpr std::string_view kLinkOption = "--use-gcc-to-link";
constexpr std::string_view kExe = ".exe";

// Independent of any locale: only A-Z change, so no byte of a multi-byte
// UTF-8 character does.
std::string lowerCased(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::string toolExecutable(std::string_view invocationName) {
  std::string name = lowerCased(invocationName);
  const size_t marker = name.find(kMarker);
  if (marker != std::string::npos) name.resize(marker);
  return name.append(kExe);
}

void applyLinkOption(std::string_view invocationName, std::vector<std::string>& arguments,
                     std::string& executable) {
  if (arguments.size() < 2 || arguments[0] != kLinkOption ||
      lowerCased(invocationName).find(kMarker) == std::string::npos)
    return;
  arguments[0].assign(kLinkOption.size(), ' ');
  // The cut name is the executable less ".exe"; one shorter than two
  // characters is replaced whole.
  const size_t cutLength = executable.size() - kExe.size();
  executable.resize(cutLength >= 2 ? cutLength - 2 : 0);
  executable.append("gcc").append(kExe);
}
