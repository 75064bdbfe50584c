// UTF-8 validity, decided the same way for every response file.
#pragma once

#include <string>
#include <string_view>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view text);

// The text with each byte that starts no well-formed sequence replaced by
// U+FFFD, so that what is counted is what is passed.
std::string withInvalidUtf8Replaced(std::string_view text);
