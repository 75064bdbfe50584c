// Collecting the forwarded arguments, response files flattened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "tool-command.h"

// What a line gives.
enum class LineSplit {
  Whole,    // one text, the line as it stands (the unquoted forwarding)
  Shell,    // the words the shell's quoting gives, nothing expanded
  Windows,  // the words a C runtime splits a command line into
  Gnu,      // POSIX response files: the words a GNU tool reads from its own @file
  WindowsFile,  // Windows response files: a C runtime's words, single-quoted
                // parts read as a GNU tool reads them
};

// The split of a response file's lines for a forwarding on a platform.
LineSplit lineSplit(Forwarding forwarding, ExeSuffix platform);

// The arguments (after argument 0) in order; each "@file" argument is
// replaced by the lines of that file, or forwarded as it stands when the
// file cannot be read, so that the tool reports it.
std::vector<std::string> collectArguments(const std::vector<std::string>& arguments,
                                          LineSplit split = LineSplit::Whole);

// Appends the lines of the file: see addResponseLines. Returns false, and
// adds nothing, when the file cannot be opened or read to its end. Throws
// std::bad_alloc when memory runs out.
bool readResponseFile(const std::string& fileName, std::vector<std::string>& argList,
                      LineSplit split = LineSplit::Whole);

// A response file's bytes as text: after a UTF-8 byte-order mark the rest,
// each invalid byte as U+FFFD; a UTF-16 mark (LE or BE) decodes the rest from
// UTF-16 to UTF-8, and so does UTF-16 LE without a mark as "cmd /u" writes it
// (an even size and a NUL in every odd byte of the first line); other text
// without a mark is the platform's (unmarkedTextToUtf8).
std::string responseFileText(std::string bytes);

// Appends the arguments of each line: the line break (LF, or CR LF) is
// dropped, a line is cut at a NUL character, and empty lines are skipped;
// the rest is split as `split` says.
void addResponseLines(std::string_view text, std::vector<std::string>& argList,
                      LineSplit split = LineSplit::Whole);

// Gnu: words apart at white space (blank, tab, vertical tab, form feed,
// CR); a backslash keeps the next character as it is, inside quotes too;
// '...' and "..." group, and give what is inside them, less those
// backslashes. A backslash at the line's end stays.
// WindowsFile: as Windows below, but outside double quotes a single quote
// opens a part read as Gnu reads '...' (the form generators that write for
// GNU tools use, backslashes doubled), so that backslash paths written for
// Windows (C:\obj\main.o, \\server\share) stay as they are.
// Shell: words apart at blanks and tabs; '...' holds every character as it
// is; in "..." a backslash keeps only $ ` " \ from their meaning and is
// kept before anything else; a backslash outside quotes keeps the next
// character. $, `, *, ?, ;, &, |, <, >, #, ~ and the rest are plain
// characters: nothing is expanded, run or redirected. A quote left open
// ends at the line's end.
// Windows: words apart at blanks and tabs; a quote opens or closes a quoted
// part, in which blanks are kept ("" inside one is a quote); 2n backslashes
// before a quote give n and the quote acts, 2n+1 give n and a literal quote;
// other backslashes are as they stand.
void splitLine(std::string_view line, LineSplit split, std::vector<std::string>& words);
