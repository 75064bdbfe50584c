// A wrapper started by its own name (toolshim, linkshim) stands in for
// nothing: it says what it is and how to install it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "toolshim" or "linkshim" when the invocation name's last part is one of
// them, in any case, with or without ".exe"; nothing otherwise.
std::optional<std::string> ownName(std::string_view invocationName);

// Answers `arguments` for a wrapper started as `name`: --help (or -h)
// writes what it is and how to install it to `out`, --version the
// package's version; status 0. Anything else writes a usage line to `err`;
// status 2.
int answerByOwnName(const std::string& name, const std::vector<std::string>& arguments,
                    bool linkOption, FILE* out, FILE* err);
