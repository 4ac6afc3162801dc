#pragma once
// The content sources: recipe lines for pictures, sounds and fonts, and the
// localised texts and picture words.
//
// A recipe line is
//   <name> <fields...> <maker> [key=value ...]
// with "quoted values" for blanks. A name may hold one range "{01..40}":
// the line then stands for every number, and "{}" in its values becomes
// the number as written in the name, "{i}" the plain number. Lines that
// start with blanks belong to the recipe above them (the shapes of the
// "shapes" maker). '#' starts a comment line.
#include <map>
#include <string>
#include <vector>

struct Recipe {
  std::string file;   // source file and line, for messages
  int line = 0;
  std::string name;
  std::vector<std::string> fields;  // positional fields after the name, maker last
  std::string maker;
  std::map<std::string, std::string> params;
  std::vector<std::string> lines;   // continuation lines, trimmed

  std::string Get(const std::string& key, const std::string& fallback = "") const;
  float Num(const std::string& key, float fallback) const;
  std::string Where() const;
};

// Splits at blanks; "..." keeps blanks (the quotes are dropped), also after
// "key=".
std::vector<std::string> Tokenize(const std::string& line);
// Parses one recipe file; `fieldCount` positional fields follow the name
// before the maker. Throws std::runtime_error with file:line on bad input.
std::vector<Recipe> ParseRecipes(const std::string& path, size_t fieldCount);

// (id, idx) -> UTF-8 text, from fragments of <Text id=".." idx="..">..</Text>.
using TextTable = std::map<std::pair<std::string, int>, std::string>;
// Parses one fragment; also returns it unchanged in `raw` for Config.xml.
// Throws on malformed XML. The first text of a pair wins, as in the game.
void LoadTextFragment(const std::string& path, TextTable& table, std::string* raw);
