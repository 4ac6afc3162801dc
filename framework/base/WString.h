#pragma once
// Wide (UTF-16) string helpers. All text inside the game is UTF-16 on every
// platform, so WString is char16_t based, never wchar_t.
#include <cstdarg>
#include <string>
#include <string_view>

using WString = std::u16string;

// Copies a NUL-terminated UTF-16 text; null gives an empty string.
WString MakeWString(const char16_t* text);
WString CopyWString(const WString& text);
// Keeps the low byte of every unit (U+0141 becomes 0x41).
std::string NarrowString(const WString& text);
WString ConcatWString(const WString& a, const WString& b);

// printf-style formatting into a new wide string. "%s" takes a
// NUL-terminated const char16_t*, "%c" a UTF-16 unit passed as int, the
// integer conversions (d i u x X o) take int unless a length modifier
// (hh h l ll z j t) says otherwise, and e f g a (E F G A) take double.
// Flags, width, precision and '*' work as in printf.
WString FormatWString(const char16_t* format, ...);
WString FormatWStringV(const char16_t* format, va_list args);

// UTF-8 <-> UTF-16. Invalid input becomes U+FFFD, one per bad sequence.
WString Utf8ToWString(std::string_view utf8);
std::string WStringToUtf8(std::u16string_view text);
