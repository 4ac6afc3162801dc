// The English texts the rules read, as the content build ships them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "framework/resources/XMLConfig.h"
#include "game/rules/QuestionTable.h"
#include "game/rules/RecipeTable.h"
#include "support/TempDir.h"

namespace {
// The shipped file is a bare fragment, so it is wrapped in a Game and a Locale element before
// parsing. A failed ASSERT returns only from this helper; the calling test carries on, so its
// later checks may fail as well.
void LoadEnglishRulesTexts() {
  const std::string fragment =
      ReadFileBytes(std::filesystem::path(ZEMRIKU_SOURCE_DIR) / "content/texts/en/rules.xml");
  ASSERT_FALSE(fragment.empty());
  ASSERT_TRUE(CLXMLConfig::InitializeFromText(
      "<Game><Locale lang=\"en\" name=\"English\">" + fragment + "</Locale></Game>"));
}
}  // namespace

TEST(RulesTexts, EveryNameAndQuestionIsThereOnce) {
  LoadEnglishRulesTexts();
  std::map<std::pair<std::string, int>, int> seen;
  // Counts by id and index together, so a text given twice shows as 2 and the next loop names it.
  for (const TextEntry& e : CurrentLocale->texts) ++seen[{e.id, e.idx}];
  for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key.first << " " << key.second;

  InitRecipeTable();
  for (int i = 0; i < RecipeCount; ++i) EXPECT_FALSE(GetRecipe(i).name.empty()) << i;
  for (int i = 0; i < IngredientCount; ++i) EXPECT_FALSE(GetIngredientName(i).empty()) << i;
  for (int i = 0; i < SpiceCount; ++i) EXPECT_FALSE(GetSpiceName(i).empty()) << i;
  for (int i = 0; i < InstrumentCount; ++i) EXPECT_FALSE(GetInstrumentName(i).empty()) << i;

  BuildQuestionTable();
  for (int i = 0; i < QuestionCount; ++i) {
    SCOPED_TRACE("question " + std::to_string(i));
    const QuestionData q = GetQuestion(i);
    EXPECT_FALSE(q.line1.empty());
    // Asks the count map rather than the question, because an empty string from GetQuestion would
    // not tell an empty text from an absent one.
    EXPECT_EQ(seen.count({"quest_q1", i}), 1u);  // written even when empty
    for (const WString& line : {q.line1, q.line2}) EXPECT_LE(line.size(), 52u);
    for (const WString& a : q.answers) {
      EXPECT_FALSE(a.empty());
      EXPECT_LE(a.size(), 51u);  // fits its slot after "- "
    }
  }
}
