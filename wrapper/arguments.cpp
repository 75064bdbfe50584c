#include "arguments.h"

#include <algorithm>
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Characters that end a run of plain ones in a shell word.
constexpr std::string_view kShellSpecial = " \t'\"\\";

// Words apart at blanks and tabs; `readWord` takes one from `line` at `i`
// (not a blank), moving `i` past it.
template <typename ReadWord, typename IsBlank = bool (*)(char)>
void splitWords(std::string_view line, std::vector<std::string>& words, ReadWord readWord,
                IsBlank blank = isBlank) {
  size_t i = 0;
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return;
    std::string word;
    readWord(line, i, word);
    words.push_back(std::move(word));
  }
}

// Just after a backslash: the next character as it is; at the line's end
// the backslash itself stays.
void afterBackslash(std::string_view line, size_t& i, std::string& word) {
  word += i < line.size() ? line[i++] : '\\';
}

void readShellWord(std::string_view line, size_t& i, std::string& word) {
  const size_t n = line.size();
  while (i < n && !isBlank(line[i])) {
    // A run of plain characters at once: most words are nothing else.
    const size_t plainEnd = std::min(line.find_first_of(kShellSpecial, i), n);
    word.append(line.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == n || isBlank(line[i])) break;
    const char c = line[i++];
    if (c == '\'') {
      const size_t close = std::min(line.find('\'', i), n);
      word.append(line.substr(i, close - i));
      i = std::min(close + 1, n);
    } else if (c == '"') {
      while (i < n && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < n &&
            std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos)
          ++i;
        word += line[i++];
      }
      if (i < n) ++i;  // the closing quote
    } else {
      afterBackslash(line, i, word);
    }
  }
}

// A part in `close` quotes, from just after the opening one, as a GNU tool
// reads it: a backslash keeps the next character. A quote left open ends
// with the line.
void readGnuQuoted(std::string_view line, size_t& i, char close, std::string& word) {
  const size_t n = line.size();
  const char stops[] = {'\\', close, '\0'};
  while (i < n) {
    const size_t plainEnd = std::min(line.find_first_of(stops, i), n);
    word.append(line.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == n || line[i++] == close) return;
    afterBackslash(line, i, word);
  }
}

// White space as a GNU tool's reader tells it (isspace in the C locale,
// less the line feed, which ends the line).
bool isGnuBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

void readGnuWord(std::string_view line, size_t& i, std::string& word) {
  const size_t n = line.size();
  while (i < n && !isGnuBlank(line[i])) {
    const size_t plainEnd = std::min(line.find_first_of(" \t\v\f\r\\'\"", i), n);
    word.append(line.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == n || isGnuBlank(line[i])) break;
    const char c = line[i++];
    if (c == '\\')
      afterBackslash(line, i, word);
    else
      readGnuQuoted(line, i, c, word);
  }
}

// SingleQuotes: a single quote outside double quotes opens a GNU part.
template <bool SingleQuotes>
void readWindowsWord(std::string_view line, size_t& i, std::string& word) {
  const size_t n = line.size();
  bool quoted = false;
  while (i < n && (quoted || !isBlank(line[i]))) {
    // A run of characters that mean nothing here at once.
    const char* stops = quoted ? "\\\"" : SingleQuotes ? " \t\\\"'" : " \t\\\"";
    const size_t plainEnd = std::min(line.find_first_of(stops, i), n);
    word.append(line.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == n || (!quoted && isBlank(line[i]))) break;
    if (SingleQuotes && line[i] == '\'') {
      readGnuQuoted(line, ++i, '\'', word);
      continue;
    }
    size_t backslashes = 0;
    while (i < n && line[i] == '\\') ++backslashes, ++i;
    if (i < n && line[i] == '"') {
      word.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        word += '"';
      } else if (quoted && i + 1 < n && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      ++i;
    } else {
      word.append(backslashes, '\\');
    }
  }
}

// The text of a line is what a C string of it would hold; an empty one
// adds nothing.
void addLine(std::string_view line, std::vector<std::string>& argList, LineSplit split) {
  line = line.substr(0, line.find('\0'));
  if (!line.empty()) splitLine(line, split, argList);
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

void splitLine(std::string_view line, LineSplit split, std::vector<std::string>& words) {
  switch (split) {
    case LineSplit::Whole: words.emplace_back(line); return;
    case LineSplit::Shell: splitWords(line, words, readShellWord); return;
    case LineSplit::Windows: splitWords(line, words, readWindowsWord<false>); return;
    case LineSplit::Gnu: splitWords(line, words, readGnuWord, isGnuBlank); return;
    case LineSplit::WindowsFile: splitWords(line, words, readWindowsWord<true>); return;
  }
}

LineSplit lineSplit(Forwarding forwarding, ExeSuffix platform) {
  if (forwarding == Forwarding::Unquoted) return LineSplit::Whole;
  return platform == ExeSuffix::Windows ? LineSplit::WindowsFile : LineSplit::Gnu;
}

void addResponseLines(std::string_view text, std::vector<std::string>& argList,
                      LineSplit split) {
  // A text a line at least, as generators write long lists: room made
  // once, not by doubling over every text read so far.
  const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  argList.reserve(argList.size() + lines + 1);
  size_t lf;
  while ((lf = text.find('\n')) != std::string_view::npos) {
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);  // CR LF
    addLine(line, argList, split);
    text.remove_prefix(lf + 1);
  }
  // A last line without a line break: a CR at its end is no line break,
  // so it stays.
  addLine(text, argList, split);
}

bool readResponseFile(const std::string& fileName, std::vector<std::string>& argList,
                      LineSplit split) {
  std::optional<std::string> bytes = readWholeFile(fileName);
  if (!bytes) return false;
  addResponseLines(responseFileText(std::move(*bytes)), argList, split);
  return true;
}

std::vector<std::string> collectArguments(const std::vector<std::string>& arguments,
                                          LineSplit split) {
  std::vector<std::string> argList;
  for (const std::string& arg : arguments) {
    // "@" alone names no file and adds nothing.
    if (arg.starts_with('@') && (arg.size() == 1 || readResponseFile(arg.substr(1), argList, split)))
      continue;
    argList.push_back(arg);
  }
  return argList;
}
