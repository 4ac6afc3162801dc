#pragma once
// How deep an XML text nests its elements and how many attributes its
// busiest element holds, measured without a parser: the XML parser the
// configuration uses recurses once per level (and slows with the square of
// the depth), and checks each attribute against all before it on the same
// element, so a text must be measured before it sees it.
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

struct XmlShape {
  std::size_t depth = 0;  // as XmlNestingDepth, XmlNestingUnknown included
  // The most attributes one start tag holds (each name counted as often
  // as it is written), and the line of the first tag holding that many.
  std::size_t mostAttributes = 0;
  std::size_t mostAttributesLine = 0;
  // With an unknown depth: the line where the two readings part (a start
  // tag the parser refuses, or a character that hides markup from it).
  std::size_t refusedLine = 0;
};
// Lines count from 1, as the parser counts them.
XmlShape MeasureXml(std::string_view text);
