#include "tool-command.h"

namespace {
constexpr std::string_view kMarker = "-wrapper.exe";
constexpr std::string_view kBareMarker = "-wrapper";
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

// "-wrapper" at the very end: the name's last part, with no extension.
bool endsInBareMarker(std::string_view lowerName) { return lowerName.ends_with(kBareMarker); }

}  // namespace

std::string lowerCasedFileName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/:");
  return lowerCased(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
}

std::string toolExecutable(std::string_view invocationName, ExeSuffix suffix) {
  const std::string lower = lowerCased(invocationName);
  // Windows takes a path in any case and the name is lower-cased whole; a
  // POSIX file system tells cases apart, so there the marker is found in the
  // lower-cased copy and the name cut at the same place keeps its own case
  // (only A-Z change, so the places match).
  std::string name = suffix == ExeSuffix::Windows ? lower : std::string(invocationName);
  const size_t marker = lower.find(kMarker);
  if (marker != std::string::npos) {
    name.resize(marker);
  } else if (endsInBareMarker(lower)) {
    name.resize(name.size() - kBareMarker.size());
    if (suffix == ExeSuffix::Posix) return name;
  }
  return name.append(kExe);
}

void applyLinkOption(std::string_view invocationName, std::vector<std::string>& arguments,
                     std::string& executable, Forwarding forwarding) {
  const std::string name = lowerCased(invocationName);
  if (arguments.size() < 2 || arguments[0] != kLinkOption ||
      (name.find(kMarker) == std::string::npos && !endsInBareMarker(name)))
    return;
  if (forwarding == Forwarding::Unquoted)
    arguments[0].assign(kLinkOption.size(), ' ');
  else
    arguments.erase(arguments.begin());
  // The cut name is the executable less its ".exe", where it has one; one
  // shorter than two characters is replaced whole.
  const bool exe = std::string_view(executable).ends_with(kExe);
  const size_t cutLength = executable.size() - (exe ? kExe.size() : 0);
  executable.resize(cutLength >= 2 ? cutLength - 2 : 0);
  executable.append("gcc");
  if (exe) executable.append(kExe);
}
