// GetTranslation over a configuration holding every (key, index) pair the
// game asks for: the level scene reads its tooltip texts every step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/resources/XMLConfig.h"

namespace {

// Both ends are inclusive: {"menu_win", 2, 2} gives one pair, {"sushi", 0, 29} gives thirty.
struct KeyRange {
  const char* key;
  int first, last;
};

// The game's 43 keys and their indices, 466 pairs.
const KeyRange GameKeys[] = {
    {"loading", 0, 0},           {"menu_main", 0, 3},          {"menu_main_change", 0, 0},
    {"menu_main_player", 0, 0},  {"menu_options", 0, 4},       {"menu_options_head", 0, 0},
    {"menu_options_warning", 0, 1}, {"menu_way_head", 0, 0},   {"menu_way", 0, 5},
    {"menu_level_way", 0, 4},    {"menu_level", 0, 1},         {"menu_profile_head", 0, 0},
    {"menu_profile_name", 0, 0}, {"menu_profile_new", 0, 0},   {"menu_profile_begin", 0, 0},
    {"epigraph", 0, 5},          {"skip", 0, 2},               {"author0", 0, 5},
    {"author1", 0, 5},           {"author2", 0, 5},            {"author3", 0, 5},
    {"author4", 0, 5},           {"author5", 0, 5},            {"author6", 0, 5},
    {"menu_pause", 0, 2},        {"menu_confirm", 0, 2},       {"powerup_head", 0, 0},
    {"powerup_goplay", 0, 0},    {"powerup", 0, 11},           {"powerup_descript", 0, 11},
    {"powerup_cost", 0, 0},      {"menu_win", 2, 2},           {"menu_loose", 1, 1},
    {"sushi", 0, 29},            {"ingr", 0, 11},              {"papr", 0, 2},
    {"inst", 0, 1},              {"quest_q0", 0, 49},          {"quest_q1", 0, 49},
    {"quest_a0", 0, 49},         {"quest_a1", 0, 49},          {"quest_a2", 0, 49},
    {"quest_a3", 0, 49},
};

// The key points at a string literal in GameKeys, so pairs can be copied and returned without
// owning any text.
struct Pair {
  const char* key;
  int index;
};

// Loads a configuration with a realistic text for every pair; returns the pairs.
std::vector<Pair> LoadGameConfig() {
  std::vector<Pair> pairs;
  // The "de" locale comes first and holds a single text, so the count of 466 checked later can
  // only be met when "en" is the current locale.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Game><DefaultLocale>en</DefaultLocale>"
                    "<Locale lang=\"de\"><Text id=\"loading\">Laden</Text></Locale><Locale lang=\"en\">";
  for (const KeyRange& r : GameKeys) {
    for (int i = r.first; i <= r.last; ++i) {
      pairs.push_back({r.key, i});
      xml += "<Text id=\"" + std::string(r.key) + "\" idx=\"" + std::to_string(i) +
             "\">A localised text of some forty characters</Text>\n";
    }
  }
  xml += "</Locale></Game>\n";
  // A failed load is reported as an empty vector, which both benchmarks turn into an error.
  if (!CLXMLConfig::InitializeFromText(xml)) pairs.clear();
  return pairs;
}

void BM_GetTranslation(benchmark::State& state) {
  std::vector<Pair> pairs = LoadGameConfig();
  // The first count fails on a failed load or an edited GameKeys, the second when pairs went
  // missing from the current locale. Adding or removing a key means changing 466 in both places.
  if (pairs.size() != 466 || CurrentLocale->texts.size() != 466) {
    state.SkipWithError("the configuration did not load");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    const Pair& p = pairs[next];
    WString text = CLXMLConfig::GetTranslation(p.key, p.index);
    // Keeps the compiler from dropping the lookup, whose result is otherwise unused.
    benchmark::DoNotOptimize(text);
    // Walks the pairs in table order, 0 to 465 and back to 0, so every key gets its share of
    // lookups.
    if (++next == pairs.size()) next = 0;
  }
  // One lookup per iteration, so the items rate reads as lookups per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTranslation);

// The tooltip's case: the same few names asked again and again.
void BM_GetTranslationTooltip(benchmark::State& state) {
  // The pairs themselves are not needed here, only the loaded configuration.
  if (LoadGameConfig().empty()) {
    state.SkipWithError("the configuration did not load");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    WString text = CLXMLConfig::GetTranslation("sushi", i);
    benchmark::DoNotOptimize(text);
    // Stays within the 0 to 29 range that GameKeys gives "sushi": after 29 comes 0.
    i = (i + 1) % 30;
  }
}
BENCHMARK(BM_GetTranslationTooltip);

// A configuration whose locale holds `count` attributes.
std::string ManyAttributes(int64_t count) {
  std::string xml = "<Game><Locale lang='en'";
  for (int64_t i = 1; i < count; ++i) xml += " a" + std::to_string(i) + "='v'";
  return xml + "><Text id='k'>t</Text></Locale></Game>";
}

// One element with as many attributes as it may hold is read; with more
// (200 000 took the parser 85 s) it is refused before the parser sees it.
void BM_ConfigAttributes(benchmark::State& state) {
  const std::string xml = ManyAttributes(state.range(0));
  const bool usable = state.range(0) <= static_cast<int64_t>(MaxConfigAttributes);
  for (auto _ : state) {
    if (CLXMLConfig::InitializeFromText(xml) != usable) {
      state.SkipWithError("the configuration was not taken as it should be");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ConfigAttributes)->Arg(1024)->Arg(1025)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
