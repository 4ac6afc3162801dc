// Any bytes as Config.xml: the nesting and attribute counts taken before
// TinyXML must never be below the depth TinyXML's parse reaches and the
// attributes it gives one element, whatever disguise the text uses, and a
// text it lets through must load without a fault.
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

struct TreeShape {
  std::size_t depth = 0;           // the deepest element
  std::size_t mostAttributes = 0;  // on one element
};

// The parsed tree's shape (walked without recursion).
TreeShape MeasureTree(const TiXmlNode* root) {
  TreeShape shape;
  std::vector<std::pair<const TiXmlNode*, std::size_t>> todo{{root, 0}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      const TiXmlElement* element = child->ToElement();
      const std::size_t d = depth + (element ? 1 : 0);
      if (d > shape.depth) shape.depth = d;
      if (element) {
        std::size_t attributes = 0;
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
        if (attributes > shape.mostAttributes) shape.mostAttributes = attributes;
      }
      todo.push_back({child, d});
    }
  }
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const XmlShape counted = MeasureXml(text);
  Check(XmlNestingDepth(text) == counted.depth);
  // Small inputs cannot nest deep enough, nor hold attributes enough, to
  // hurt TinyXML, so it may parse every one and the readings can be compared.
  if (counted.depth != XmlNestingUnknown) {
    TiXmlBase::SetCondenseWhiteSpace(true);
    TiXmlDocument doc;
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (file) {
      doc.LoadFile(file);
      std::fclose(file);
      const TreeShape parsed = MeasureTree(&doc);
      Check(parsed.depth <= counted.depth);
      Check(parsed.mostAttributes <= counted.mostAttributes);
    }
  }
  CLXMLConfig::InitializeFromText(text);
  return 0;
}
