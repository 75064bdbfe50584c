#include "arguments.h"

#include <optional>

#include "system.h"
#include "utf8.h"
#include "wtf8.h"

namespace {

// UTF-16 code units after the byte-order mark; an unpaired surrogate or a
// last odd byte becomes U+FFFD (text, not a name: nothing opens it).
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
  }
  std::string out = wtf8::forPeople(wtf8::fromUtf16(units));
  if (bytes.size() % 2 != 0) wtf8::append(0xFFFD, out);
  return out;
}

// The text of a line is what a C string of it would hold; an empty one
// adds nothing.
void addLine(std::string_view line, std::vector<std::string>& argList) {
  line = line.substr(0, line.find('\0'));
  if (!line.empty()) argList.emplace_back(line);
}

// UTF-16 LE without a mark, as "cmd /u" writes it: an even size, and the
// first line (up to its LF) ASCII in UTF-16, a NUL in every odd byte.
bool looksLikeUnmarkedUtf16Le(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i + 1] != '\0' || bytes[i] == '\0') return false;
    if (bytes[i] == '\n') break;
  }
  return true;
}

}  // namespace

std::string responseFileText(std::string bytes) {
  const std::string_view view = bytes;
  if (view.starts_with("\xEF\xBB\xBF")) return withInvalidUtf8Replaced(view.substr(3));
  if (view.starts_with("\xFF\xFE")) return utf8FromUtf16(view.substr(2), false);
  if (view.starts_with("\xFE\xFF")) return utf8FromUtf16(view.substr(2), true);
  if (looksLikeUnmarkedUtf16Le(view)) return utf8FromUtf16(view, false);
  return unmarkedTextToUtf8(std::move(bytes));
}

void addResponseLines(std::string_view text, std::vector<std::string>& argList) {
  size_t lf;
  while ((lf = text.find('\n')) != std::string_view::npos) {
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);  // CR LF
    addLine(line, argList);
    text.remove_prefix(lf + 1);
  }
  // A last line without a line break: a CR at its end is no line break,
  // so it stays.
  addLine(text, argList);
}

bool readResponseFile(const std::string& fileName, std::vector<std::string>& argList) {
  std::optional<std::string> bytes = readWholeFile(fileName);
  if (!bytes) return false;
  addResponseLines(responseFileText(std::move(*bytes)), argList);
  return true;
}

std::vector<std::string> collectArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> argList;
  for (const std::string& arg : arguments) {
    // "@" alone names no file and adds nothing.
    if (arg.starts_with('@') && (arg.size() == 1 || readResponseFile(arg.substr(1), argList)))
      continue;
    argList.push_back(arg);
  }
  return argList;
}
