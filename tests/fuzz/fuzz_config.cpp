// Any bytes as Config.xml: the nesting count taken before TinyXML must never
// be below the depth TinyXML's parse reaches, whatever disguise the text
// uses, and a text it lets through must load without a fault.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/XMLConfig.h"
#include "framework/resources/XmlNesting.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The deepest element of the parsed tree (walked without recursion).
std::size_t TreeDepth(const TiXmlNode* root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const TiXmlNode*, std::size_t>> todo{{root, 0}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      const std::size_t d = depth + (child->ToElement() ? 1 : 0);
      if (d > deepest) deepest = d;
      todo.push_back({child, d});
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t counted = XmlNestingDepth(text);
  // Small inputs cannot nest deep enough to hurt TinyXML, so it may parse
  // every one and the two readings can be compared.
  if (counted != XmlNestingUnknown) {
    TiXmlBase::SetCondenseWhiteSpace(true);
    TiXmlDocument doc;
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (file) {
      doc.LoadFile(file);
      std::fclose(file);
      Check(TreeDepth(&doc) <= counted);
    }
  }
  CLXMLConfig::InitializeFromText(text);
  return 0;
}
