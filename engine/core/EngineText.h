#pragma once
// UTF-8 <-> UTF-16 for the engine's own edges (titles, file names, SDL text
// input). Malformed input becomes U+FFFD.
#include <string>
#include <string_view>

std::string EngineUtf8(std::u16string_view text);
std::u16string EngineUtf16(std::string_view utf8);
