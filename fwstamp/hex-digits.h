// Decoding of the hexadecimal fields of an Intel HEX record line.
#pragma once

#include <cstdint>

// 0-15 for 0-9, A-F and a-f; -1 for any other character.
int hexDigitValue(unsigned char c);

// Two characters, more significant digit first. False on a non-digit.
bool parseHex2(const char* p, uint8_t& value);

// Four characters, most significant digit first. False on a non-digit.
bool parseHex4(const char* p, uint32_t& value);

// The upper-case digit for 0-15.
char hexDigitChar(unsigned value);
