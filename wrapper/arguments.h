// Collecting the forwarded arguments, response files flattened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments (after argument 0) in order; each "@file" argument is
// replaced by the lines of that file, or forwarded as it stands when the
// file cannot be read, so that the tool reports it.
std::vector<std::string> collectArguments(const std::vector<std::string>& arguments);

// Appends the lines of the file: see addResponseLines. Returns false, and
// adds nothing, when the file cannot be opened or read to its end. Throws
// std::bad_alloc when memory runs out.
bool readResponseFile(const std::string& fileName, std::vector<std::string>& argList);

// A response file's bytes as text: after a UTF-8 byte-order mark the rest,
// each invalid byte as U+FFFD; a UTF-16 mark (LE or BE) decodes the rest from
// UTF-16 to UTF-8, and so does UTF-16 LE without a mark as "cmd /u" writes it
// (an even size and a NUL in every odd byte of the first line); other text
// without a mark is the platform's (unmarkedTextToUtf8).
std::string responseFileText(std::string bytes);

// Appends one argument per line: the line break (LF, or CR LF) is dropped,
// a line is cut at a NUL character, and empty lines are skipped.
void addResponseLines(std::string_view text, std::vector<std::string>& argList);
