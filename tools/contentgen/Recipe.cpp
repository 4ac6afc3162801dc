/*
 * Reads the two kinds of text source: recipe lines, which become Recipe objects, and XML
 * fragments, which fill a TextTable. ParseRecipes works in two passes: it first collects the
 * recipes as written, with their continuation lines attached, and then Expand turns a name with a
 * range into one recipe per number. Errors are thrown as std::runtime_error, and parsing stops at
 * the first one. Get and Num read the parameters later, when a maker asks for them.
 */
#include "tools/contentgen/Recipe.h"

#include <tinyxml.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string Recipe::Get(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

// The fallback serves only a missing key. A value that is present must be a number to its last
// character, so "12px" and an empty value both throw instead of being read in part.
float Recipe::Num(const std::string& key, float fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  char* end = nullptr;
  float v = std::strtof(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end) throw std::runtime_error(Where() + ": " + key + " is not a number");
  return v;
}

std::string Recipe::Where() const { return file + ":" + std::to_string(line) + " " + name; }

std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  // The have flag tells an empty token from no token: a pair of quotes with nothing between them
  // still yields an empty string, while a run of blanks yields nothing.
  bool inQuote = false, have = false;
  for (char c : line) {
    if (c == '"') {
      inQuote = !inQuote;
      have = true;
    } else if (!inQuote && (c == ' ' || c == '\t')) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (inQuote) throw std::runtime_error("unclosed quote");
  if (have) out.push_back(cur);
  return out;
}

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

// Finds "{a..b}" in a name: its position and length, and a and b as written.
bool FindRange(const std::string& name, size_t& at, size_t& length, std::string& from, std::string& to) {
  // A brace that opens no valid range is passed over and the next one tried, so "a{x}{1..3}" finds
  // the second pair.
  for (at = name.find('{'); at != std::string::npos; at = name.find('{', at + 1)) {
    size_t dots = name.find("..", at);
    size_t close = name.find('}', at);
    if (dots == std::string::npos || close == std::string::npos || dots > close) continue;
    from = name.substr(at + 1, dots - at - 1);
    to = name.substr(dots + 2, close - dots - 2);
    auto digits = [](const std::string& s) {
      // At most five digits, so the later std::stoi cannot overflow.
      return !s.empty() && s.size() < 6 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (digits(from) && digits(to)) {
      length = close - at + 1;
      return true;
    }
  }
  return false;
}

// Only the first range in the name is expanded; a name without one is passed on unchanged.
void Expand(const Recipe& r, std::vector<Recipe>& out) {
  size_t at = 0, length = 0;
  std::string fromText, toText;
  if (!FindRange(r.name, at, length, fromText, toText)) {
    out.push_back(r);
    return;
  }
  int from = std::stoi(fromText), to = std::stoi(toText);
  // The first number's written width sets the padding: {01..40} gives 01, 02 and so on, while
  // {8..10} gives 8, 9, 10. For i = 7 in the first case "{}" becomes "07" and "{i}" becomes "7".
  size_t width = fromText.size();
  for (int i = from; i <= to; ++i) {
    std::string num = std::to_string(i);
    if (num.size() < width) num = std::string(width - num.size(), '0') + num;
    Recipe e = r;
    e.name = r.name.substr(0, at) + num + r.name.substr(at + length);
    for (auto& [k, v] : e.params) v = ReplaceAll(ReplaceAll(v, "{}", num), "{i}", std::to_string(i));
    for (auto& l : e.lines) l = ReplaceAll(ReplaceAll(l, "{}", num), "{i}", std::to_string(i));
    out.push_back(e);
  }
}

}  // namespace

std::vector<Recipe> ParseRecipes(const std::string& path, size_t fieldCount) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Recipe> raw;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string where = path + ":" + std::to_string(lineNo);
    // Indentation alone marks a continuation line. It joins the recipe as written, before
    // expansion, so every recipe made from a range gets its own copy.
    if (first > 0) {
      if (raw.empty()) throw std::runtime_error(where + ": continuation line without a recipe");
      std::string body = text.substr(first);
      while (!body.empty() && (body.back() == '\r' || body.back() == ' ')) body.pop_back();
      raw.back().lines.push_back(body);
      continue;
    }
    std::vector<std::string> tok;
    try {
      tok = Tokenize(text);
    } catch (const std::exception& e) {
      throw std::runtime_error(where + ": " + e.what());
    }
    // The minimum is the name, the positional fields and the maker. With fieldCount 2, "a 64 32
    // button color=red" gives the fields 64, 32 and button, and parameters start at token 4.
    if (tok.size() < fieldCount + 2) throw std::runtime_error(where + ": too few fields");
    Recipe r;
    r.file = path;
    r.line = lineNo;
    r.name = tok[0];
    r.fields.assign(tok.begin() + 1, tok.begin() + 1 + fieldCount + 1);
    r.maker = tok[fieldCount + 1];
    for (size_t i = fieldCount + 2; i < tok.size(); ++i) {
      size_t eq = tok[i].find('=');
      if (eq == std::string::npos || eq == 0) throw std::runtime_error(where + ": expected key=value, got " + tok[i]);
      // The first '=' splits, so a value may contain more of them or be empty. A repeated key
      // keeps its last value.
      r.params[tok[i].substr(0, eq)] = tok[i].substr(eq + 1);
    }
    raw.push_back(r);
  }
  std::vector<Recipe> out;
  for (const Recipe& r : raw) Expand(r, out);
  return out;
}

void LoadTextFragment(const std::string& path, TextTable& table, std::string* raw) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string body = ss.str();
  if (raw) *raw = body;
  TiXmlDocument doc;
  // The fragment has no single root element, so one is put around it. No line break is added,
  // which keeps the reported error row equal to the row in the file.
  std::string wrapped = "<Locale>" + body + "</Locale>";
  doc.Parse(wrapped.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (doc.Error()) {
    throw std::runtime_error(path + ": XML error at line " + std::to_string(doc.ErrorRow()) + ": " + doc.ErrorDesc());
  }
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string(e->Value()) != "Text") throw std::runtime_error(path + ": only <Text> elements belong here");
    const char* id = e->Attribute("id");
    if (!id) throw std::runtime_error(path + ": <Text> without id");
    const char* idx = e->Attribute("idx");
    const char* value = e->GetText();
    // emplace leaves an existing entry alone, so with a table shared between calls the order of
    // loading decides which text stays. A missing idx counts as 0, and an element without text is
    // stored as an empty string.
    table.emplace(std::make_pair(std::string(id), idx ? std::atoi(idx) : 0), value ? value : "");
  }
}
