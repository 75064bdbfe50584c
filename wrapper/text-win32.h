// UTF-8 and the wide text of the Windows API.
#pragma once

#include <string>

std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const std::wstring& wide);
