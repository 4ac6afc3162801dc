#include "framework/resources/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// The parser's classes of bytes: every byte from 127 up counts as a letter.
bool Letter(unsigned char c) { return c >= 127 || std::isalpha(c); }
bool NameStart(unsigned char c) { return Letter(c) || c == '_'; }
bool NameChar(unsigned char c) {
  return Letter(c) || std::isdigit(c) || c == '_' || c == '-' || c == '.' || c == ':';
}
bool Space(unsigned char c) { return std::isspace(c) != 0; }

// Line ends as the parser's file reader leaves them: CR LF and lone CR
// become LF. The text ends at its first zero byte.
std::string NormalisedLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') out.push_back(text[i]);
    else {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// In text and values the parser takes a UTF-8 lead byte and the bytes its
// length names as one character, whatever they are. Where such a window
// holds markup, or runs past the end, its reading and ours part: the
// position of the first such lead byte, or npos.
std::size_t LeadByteHidingMarkup(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
    if (i + length > s.size()) return i;
    for (std::size_t k = 1; k < length; ++k)
      if (std::strchr("<>\"'", s[i + k])) return i;
  }
  return std::string_view::npos;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  XmlShape Measure() {
    XmlShape shape;
    shape.depth = Depth();
    shape.mostAttributes = mostAttributes_;
    shape.mostAttributesLine = LineAt(mostAttributesAt_);
    if (shape.depth == XmlNestingUnknown) shape.refusedLine = LineAt(std::min(refusedAt_, s_.size()));
    return shape;
  }

 private:
  std::size_t Depth() {
    if ((refusedAt_ = LeadByteHidingMarkup(s_)) != std::string_view::npos) return XmlNestingUnknown;
    while ((pos_ = s_.find('<', pos_)) != std::string_view::npos) {
      if (Starts("<!--")) SkipPast("-->", 4);
      else if (Starts("<![CDATA[")) SkipPast("]]>", 9);
      else if (Starts("</")) {
        // Outside every element the parser takes it as an unknown node.
        if (depth_ > 0) --depth_;
        SkipPast(">", 2);
      } else if (StartsNoCase("<?xml")) {
        refusedAt_ = pos_;
        if (!SkipDeclaration()) return XmlNestingUnknown;
      } else if (pos_ + 1 < s_.size() && NameStart(At(pos_ + 1))) {
        refusedAt_ = pos_;
        if (!StartTag()) return XmlNestingUnknown;
      } else {
        SkipPast(">", 1);  // "<!...>", "<?...>" or a stray '<': read to the next '>'
      }
    }
    return deepest_;
  }

  std::size_t LineAt(std::size_t at) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += s_[i] == '\n';
    return line;
  }

  unsigned char At(std::size_t i) const { return static_cast<unsigned char>(s_[i]); }
  bool Starts(const char* with) const { return s_.compare(pos_, std::strlen(with), with) == 0; }
  bool StartsNoCase(const char* with) const {
    const std::size_t n = std::strlen(with);
    if (pos_ + n > s_.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (std::tolower(At(pos_ + i)) != with[i]) return false;
    return true;
  }
  void SkipPast(const char* end, std::size_t from) {
    const std::size_t at = s_.find(end, pos_ + from);
    pos_ = at == std::string_view::npos ? s_.size() : at + std::strlen(end);
  }
  void SkipSpace() {
    while (pos_ < s_.size() && Space(At(pos_))) ++pos_;
  }

  // The declaration ends at its first '>', unless a quoted value holds one:
  // the parser reads some quoted values whole and others not, so a '>'
  // inside quotes leaves the end in doubt.
  bool SkipDeclaration() {
    char quote = 0;
    for (std::size_t i = pos_ + 5; i < s_.size(); ++i) {
      const char c = s_[i];
      if (quote) {
        if (c == quote) quote = 0;
        else if (c == '>') return false;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        pos_ = i + 1;
        return true;
      }
    }
    pos_ = s_.size();
    return true;
  }

  // A start tag: name, attributes (name, '=', a quoted or bare value), then
  // "/>" or '>'. False where the parser reports an error in the tag.
  bool StartTag() {
    const std::size_t at = pos_;
    std::size_t attributes = 0;
    ++pos_;
    while (pos_ < s_.size() && NameChar(At(pos_))) ++pos_;
    for (;; ++attributes) {
      if (attributes > mostAttributes_) {
        mostAttributes_ = attributes;
        mostAttributesAt_ = at;
      }
      SkipSpace();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == '/') {
        if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '>') return false;
        pos_ += 2;
        if (depth_ + 1 > deepest_) deepest_ = depth_ + 1;  // an empty element is a level too
        return true;
      }
      if (s_[pos_] == '>') {
        ++pos_;
        if (++depth_ > deepest_) deepest_ = depth_;
        return true;
      }
      if (!Attribute()) return false;
    }
  }

  bool Attribute() {
    if (!NameStart(At(pos_))) return false;
    while (pos_ < s_.size() && NameChar(At(pos_))) ++pos_;
    SkipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '=') return false;
    ++pos_;
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    const char quote = s_[pos_];
    if (quote == '"' || quote == '\'') {
      const std::size_t end = s_.find(quote, pos_ + 1);
      if (end == std::string_view::npos) return false;
      pos_ = end + 1;
      return true;
    }
    while (pos_ < s_.size() && !Space(At(pos_)) && s_[pos_] != '/' && s_[pos_] != '>') {
      if (s_[pos_] == '"' || s_[pos_] == '\'') return false;
      ++pos_;
    }
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  std::size_t deepest_ = 0;
  std::size_t mostAttributes_ = 0;
  std::size_t mostAttributesAt_ = 0;
  std::size_t refusedAt_ = 0;
};

}  // namespace

XmlShape MeasureXml(std::string_view text) {
  const std::string lines = NormalisedLines(text);
  return Scanner(lines).Measure();
}

std::size_t XmlNestingDepth(std::string_view text) { return MeasureXml(text).depth; }
