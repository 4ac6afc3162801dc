#pragma once
// How deep an XML text nests its elements, measured without a parser: the
// XML parser the configuration uses recurses once per level (and slows with
// the square of the depth), so a text must be measured before it sees it.
#include <cstddef>
#include <string_view>

// The deepest element nesting a parse of `text` can reach (the root element
// is 1, an element inside it 2, empty ones included), by the parser's own
// reading of tags, comments, sections and declarations (the text ends at its
// first zero byte, as for the parser). XmlNestingUnknown when the text
// holds a start tag that the parser would refuse at any rate, after which the
// two readings could differ: such a text is no usable document.
inline constexpr std::size_t XmlNestingUnknown = static_cast<std::size_t>(-1);
std::size_t XmlNestingDepth(std::string_view text);
