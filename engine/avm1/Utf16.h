#pragma once

#include <string>
#include <string_view>

namespace velumo::engine::avm1 {

// Strings are stored as UTF-8; String methods count and index in UTF-16 units as scripts see
// them. Bytes that are not UTF-8 count as Latin-1 characters.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
// Appends one UTF-16 unit or code point as UTF-8.
void appendCodePoint(std::string& out, char32_t codePoint);
std::size_t utf16Length(std::string_view text);
// A string from a movie with each surrogate pair written as two 3-byte sequences (as UTF-16
// tools write them) joined into one 4-byte sequence, so that every string compares by code point.
std::string joinSurrogatePairs(std::string_view text);
// Simple case mapping of one UTF-16 unit as the reference has it: Unicode's, for the characters
// of Unicode 3.2 and before (later additions such as U+023A stay as they are).
char16_t lowerUnit(char16_t unit);
char16_t upperUnit(char16_t unit);
// A trace line as the log shows it: cut at the first NUL (the player keeps C strings there) and
// each lone surrogate half printed as U+FFFD.
std::string traceText(std::string_view text);

} // namespace velumo::engine::avm1
