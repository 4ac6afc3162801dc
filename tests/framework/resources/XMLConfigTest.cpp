/*
 * Checks how CLXMLConfig turns XML into settings, locales, texts and splash logos, and which input
 * it refuses. Small builders wrap XML fragments into a whole file, which goes in through
 * Initialize as a scratch file, through InitializeFromText as a string, or through both. Results
 * are then read from the getters and from the globals MainResourceFile, LocaleList, CurrentLocale
 * and SplashLogoList. Those globals outlive a load: a successful one replaces their contents, a
 * refused one leaves them alone. The tests that expect CurrentLocale to be null therefore need to
 * run with nothing loaded before them.
 */
#include "framework/resources/XMLConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>

#include "support/FileKinds.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A whole file: the declaration and `Game` around the given children.
std::string ConfigText(const std::string& children) { return Declaration + ("<Game>\n" + children + "\n</Game>\n"); }

// Writes text as Config.xml in a scratch folder and loads it from there.
bool LoadConfigFile(const std::string& text) {
  // Lives until Initialize has returned, so the scratch path stays valid for the whole load.
  TempDir dir;
  WriteFileBytes(dir.path() / "Config.xml", text);
  return CLXMLConfig::Initialize(Utf8ToWString((dir.path() / "Config.xml").string()));
}

bool LoadConfig(const std::string& children) { return LoadConfigFile(ConfigText(children)); }

// The default code comes first and names the second locale, so picking it differs from falling
// back to the first. The logo times run start, end, start, so an index among the start logos
// differs from an index in the whole list. Both the root and the locales hold a Resource, which
// must end up in different places.
const char* const FullConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Game>
  <DefaultLocale>en</DefaultLocale>
  <Version>1.0</Version>
  <Game>Zemriku</Game>
  <PartnerId>42</PartnerId>
  <Resource file="Zemriku.pak"/>
  <Splash>
    <Logo resource="internal" id="Lorvane" when="start"/>
    <Logo resource="external" id="logos/partner.png" when="end"/>
    <Logo resource="external" id="logos/second.jpg" when="start"/>
  </Splash>
  <Locale lang="de" name="Deutsch">
    <Header>Zemriku (de)</Header>
    <Resource file="Deutsch.pak"/>
    <Text id="loading">Laden...</Text>
  </Locale>
  <Locale lang="en" name="English">
    <Header>Zemriku</Header>
    <Resource file="English.pak"/>
    <Text id="loading">Loading...</Text>
    <Text id="menu_main" idx="1">Options</Text>
    <Text id="quest_q1" idx="0"/>
  </Locale>
</Game>
)";

// The current locale by its name, "(none)" without one.
std::string CurrentLocaleName() { return CurrentLocale ? WStringToUtf8(CurrentLocale->name) : "(none)"; }

}  // namespace

TEST(XMLConfig, ReadsEveryPartOfTheFile) {
  ASSERT_TRUE(LoadConfigFile(FullConfig));
  EXPECT_EQ(MainResourceFile, u"Zemriku.pak");
  EXPECT_EQ(CLXMLConfig::GetMainResourceFile(), u"Zemriku.pak");
  EXPECT_EQ(CLXMLConfig::GetVersion(), u"1.0");
  EXPECT_EQ(CLXMLConfig::GetGameName(), u"Zemriku");
  EXPECT_EQ(CLXMLConfig::GetPartnerId(), 42);
  EXPECT_EQ(CLXMLConfig::GetDefaultLocale(), "en");

  // ASSERT rather than EXPECT, because the lines below index into the list and must not run if it
  // is shorter.
  ASSERT_EQ(LocaleList.size(), 2u);
  EXPECT_STREQ(LocaleList[0].lang, "de");
  EXPECT_EQ(LocaleList[0].name, u"Deutsch");
  EXPECT_EQ(LocaleList[0].resourceFile, u"Deutsch.pak");
  // Compares addresses: CurrentLocale points at the entry inside LocaleList and is not a copy of
  // it.
  ASSERT_EQ(CurrentLocale, &LocaleList[1]);
  EXPECT_EQ(CurrentLocale->header, u"Zemriku");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"Zemriku");
  EXPECT_EQ(CLXMLConfig::GetLocaleResourceFile(), u"English.pak");
  ASSERT_EQ(CurrentLocale->texts.size(), 3u);
  EXPECT_EQ(CurrentLocale->texts[1].id, "menu_main");
  EXPECT_EQ(CurrentLocale->texts[1].idx, 1);

  ASSERT_EQ(SplashLogoList.size(), 3u);
  EXPECT_EQ(SplashLogoList[1].kind, LogoExternal);
  EXPECT_EQ(SplashLogoList[1].time, LogoAtEnd);
  EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 2);
  EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtEnd), 1);
  // The n-th logo of a time, counted among that time's logos only.
  EXPECT_EQ(CLXMLConfig::GetSplashLogo(0, LogoAtStart).id, u"Lorvane");
  EXPECT_EQ(CLXMLConfig::GetSplashLogo(0, LogoAtStart).kind, LogoInternal);
  // Start logo 1 is entry 2 of SplashLogoList, since entry 1 is shown at the end and is skipped in
  // the count.
  EXPECT_EQ(CLXMLConfig::GetSplashLogo(1, LogoAtStart).id, u"logos/second.jpg");
  EXPECT_EQ(CLXMLConfig::GetSplashLogo(0, LogoAtEnd).id, u"logos/partner.png");
}

// Text given directly needs no file and follows the same rules, including the refusal of an empty
// document.
TEST(XMLConfig, LoadsTheSameFromTextAsFromAFile) {
  ASSERT_TRUE(CLXMLConfig::InitializeFromText(FullConfig));
  EXPECT_EQ(CLXMLConfig::GetTranslation("menu_main", 1), u"Options");
  EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 2);
  EXPECT_FALSE(CLXMLConfig::InitializeFromText(""));
}

// Locales are matched in document order against the default code known at that moment. With the
// locales de (A) and en (B) followed by a default of en, neither had a code to match when it was
// read, so the first one, A, stays. Once a code is known, a later match replaces an earlier one.
TEST(XMLConfig, ChoosesTheLastLocaleOfTheDefaultCodeReadSoFarElseTheFirst) {
  struct Case {
    const char* what;
    std::string children;
    // Name attribute of the locale that must be current; the names differ within a case even where
    // the codes are equal.
    const char* current;
  } cases[] = {
      {"default before, second matches",
       "<DefaultLocale>en</DefaultLocale><Locale lang='de' name='A'/><Locale lang='en' name='B'/>", "B"},
      {"default written after the locales",
       "<Locale lang='de' name='A'/><Locale lang='en' name='B'/><DefaultLocale>en</DefaultLocale>", "A"},
      {"default between the locales",
       "<Locale lang='en' name='A'/><DefaultLocale>en</DefaultLocale><Locale lang='de' name='B'/>", "A"},
      {"two locales of the default code",
       "<DefaultLocale>en</DefaultLocale><Locale lang='en' name='A'/><Locale lang='en' name='B'/>"
       "<Locale lang='de' name='C'/>",
       "B"},
      {"no locale of the default code",
       "<DefaultLocale>fr</DefaultLocale><Locale lang='de' name='A'/><Locale lang='en' name='B'/>", "A"},
      {"lang en-US is kept as en",
       "<DefaultLocale>en</DefaultLocale><Locale lang='de' name='A'/><Locale lang='en-US' name='B'/>", "B"},
      {"a default of more than two letters matches no lang",
       "<DefaultLocale>en-US</DefaultLocale><Locale lang='de' name='A'/><Locale lang='en-US' name='B'/>", "A"},
      {"a code differing in case does not match",
       "<DefaultLocale>EN</DefaultLocale><Locale lang='de' name='A'/><Locale lang='en' name='B'/>", "A"},
      {"the later default overrides the earlier",
       "<DefaultLocale>de</DefaultLocale><DefaultLocale>en</DefaultLocale>"
       "<Locale lang='de' name='A'/><Locale lang='en' name='B'/>",
       "B"},
      {"no default: a locale without lang is not chosen",
       "<Locale lang='de' name='A'/><Locale name='B'/>", "A"},
      {"empty default: a locale without lang is not chosen",
       "<DefaultLocale/><Locale lang='de' name='A'/><Locale name='B'/>", "A"},
      {"a single locale", "<DefaultLocale>en</DefaultLocale><Locale lang='ru' name='A'/>", "A"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadConfig(c.children)) << c.what;
    EXPECT_EQ(CurrentLocaleName(), c.current) << c.what;
  }
}

// A code of one character stays as it is, and a missing lang gives the same empty string as
// lang=''. None of these locales is dropped, so all four appear in the list.
TEST(XMLConfig, KeepsTheFirstTwoCharactersOfLang) {
  ASSERT_TRUE(LoadConfig("<Locale lang='en-US'/><Locale lang='e'/><Locale/><Locale lang=''/>"));
  ASSERT_EQ(LocaleList.size(), 4u);
  EXPECT_STREQ(LocaleList[0].lang, "en");
  EXPECT_STREQ(LocaleList[1].lang, "e");
  EXPECT_STREQ(LocaleList[2].lang, "");
  EXPECT_STREQ(LocaleList[3].lang, "");
}

// A lookup needs the exact key, including case and spaces, and the exact index. A Text without idx
// has index 0, the first of two equal entries wins, and " 7 apples" is stored as 7. The text
// menu_win exists only in the German locale, so it is not found while English is current.
TEST(XMLConfig, FindsTextsByKeyAndIndexInTheCurrentLocaleOnly) {
  ASSERT_TRUE(LoadConfig(R"(
    <DefaultLocale>en</DefaultLocale>
    <Locale lang="en">
      <Text id="sushi">Without index</Text>
      <Text id="sushi" idx="3">Three</Text>
      <Text id="sushi" idx="3">Second three</Text>
      <Text id="sushi" idx="-2">Minus two</Text>
      <Text id="Sushi" idx="3">Capital</Text>
      <Text id="quest_q1" idx="4"/>
      <Text id="ingr" idx=" 7 apples">Seven</Text>
    </Locale>
    <Locale lang="de"><Text id="menu_win" idx="2">Weiter</Text></Locale>)"));
  // Every expectation in the table assumes that English is current, so a wrong choice of locale
  // stops the test here.
  ASSERT_STREQ(CurrentLocale->lang, "en");
  struct Case {
    const char* key;
    int index;
    const char16_t* text;
  } cases[] = {
      {"sushi", 0, u"Without index"}, {"sushi", 3, u"Three"},    {"sushi", -2, u"Minus two"},
      {"Sushi", 3, u"Capital"},       {"quest_q1", 4, u""},      {"ingr", 7, u"Seven"},
      {"sushi", 1, u""},              {"sush", 3, u""},          {"sushi ", 3, u""},
      {"menu_win", 2, u""},           {"", 0, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLXMLConfig::GetTranslation(c.key, c.index), c.text) << c.key << "/" << c.index;
}

TEST(XMLConfig, WarnsAtEveryLookupOfAMissingTextAndNotForAnEmptyOne) {
  LogCapture log;
  ASSERT_TRUE(LoadConfig("<Locale lang='en'><Text id='quest_q1' idx='4'/><Text id='a'>x</Text></Locale>"));
  log.Open();
  // This entry exists with an empty text. The result looks the same as for a missing one, but only
  // a missing one is logged.
  EXPECT_EQ(CLXMLConfig::GetTranslation("quest_q1", 4), u"");
  EXPECT_EQ(CLXMLConfig::GetTranslation("a", 0), u"x");
  EXPECT_EQ(CLXMLConfig::GetTranslation("menu_loose", 1), u"");
  // The repeated lookup must add a second, identical line: warnings are not limited to one for
  // each key.
  EXPECT_EQ(CLXMLConfig::GetTranslation("menu_loose", 1), u"");
  EXPECT_EQ(CLXMLConfig::GetTranslation("cl\xC3\xA9", -3), u"");
  std::vector<std::string> expected = {
      "WARNING  CLXMLConfig::GetTranslation:: Can't find string 'menu_loose'/1 in localization",
      "WARNING  CLXMLConfig::GetTranslation:: Can't find string 'menu_loose'/1 in localization",
      "WARNING  CLXMLConfig::GetTranslation:: Can't find string 'cl\xC3\xA9'/-3 in localization",
  };
  // Comparing the complete list also proves that the first two lookups logged nothing.
  EXPECT_EQ(log.Lines(), expected);
}

// Loads nothing and resets nothing, so it relies on the globals still being in their initial
// state. Without a current locale the getters return empty strings, even for a null key, instead
// of failing.
TEST(XMLConfig, AnswersEmptyWithoutAConfiguration) {
  EXPECT_EQ(CurrentLocale, nullptr);
  EXPECT_EQ(CLXMLConfig::GetTranslation("loading", 0), u"");
  EXPECT_EQ(CLXMLConfig::GetTranslation(nullptr, 0), u"");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"");
  EXPECT_EQ(CLXMLConfig::GetLocaleResourceFile(), u"");
  EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 0);
}

// In element text, each run of spaces, tabs and line ends becomes one space, and those at both
// ends are dropped: "\n  1.0 \t beta\n" gives "1.0 beta", and blanks alone give an empty string.
// Attribute values keep their spaces, which matters for file names.
TEST(XMLConfig, CondensesWhiteSpaceInElementTextButNotInAttributes) {
  ASSERT_TRUE(LoadConfigFile(ConfigText(
      "<Version>\n  1.0 \t beta\n</Version>\r\n"
      "<Resource file=\"  Main  Pack.pak \"/>\r\n"
      "<Locale lang=\"en\" name=\" Eng  lish \">\r\n"
      "  <Header>  Zemriku\r\n\r\n  Sushi  </Header>\r\n"
      "  <Text id=\"a\">two  words\n</Text>\r\n"
      "  <Text id=\"b\">\tline one\r\n\t\tline two\t</Text>\r\n"
      "  <Text id=\"c\">   </Text>\r\n"
      "</Locale>")));
  EXPECT_EQ(CLXMLConfig::GetVersion(), u"1.0 beta");
  EXPECT_EQ(MainResourceFile, u"  Main  Pack.pak ");
  EXPECT_EQ(CurrentLocale->name, u" Eng  lish ");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"Zemriku Sushi");
  EXPECT_EQ(CLXMLConfig::GetTranslation("a", 0), u"two words");
  EXPECT_EQ(CLXMLConfig::GetTranslation("b", 0), u"line one line two");
  EXPECT_EQ(CLXMLConfig::GetTranslation("c", 0), u"");
}

TEST(XMLConfig, ResolvesEntitiesAndConvertsUtf8ToUtf16) {
  // Texts b and c spell the same characters once as numeric references and once as raw UTF-8, so
  // both must give the same result. The literal in c is split before the 5 because a hex escape
  // takes in all hex digits that follow, and would otherwise read AC5 as one value.
  ASSERT_TRUE(LoadConfig(
      "<Resource file='Fish &amp; Chips &quot;&apos;&lt;&gt;.pak'/>"
      "<Locale lang='ru' name='\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9'>"
      "<Text id='a'>Salt &amp; pepper &lt;3&gt;</Text>"
      "<Text id='b'>&#233;t&#xE9; &#x20AC;5 &#x1F363;</Text>"
      "<Text id='c'>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC" "5 \xF0\x9F\x8D\xA3</Text>"
      "<Text id='&amp;'>amp</Text>"
      "<Text id='d'><![CDATA[<b>  raw  </b>]]></Text>"
      "</Locale>"));
  EXPECT_EQ(MainResourceFile, u"Fish & Chips \"'<>.pak");
  EXPECT_EQ(CurrentLocale->name, u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_EQ(CLXMLConfig::GetTranslation("a", 0), u"Salt & pepper <3>");
  // The last character lies above U+FFFF and so takes two UTF-16 units, a surrogate pair.
  EXPECT_EQ(CLXMLConfig::GetTranslation("b", 0), u"\u00E9t\u00E9 \u20AC5 \U0001F363");
  EXPECT_EQ(CLXMLConfig::GetTranslation("c", 0), u"\u00E9t\u00E9 \u20AC5 \U0001F363");
  // References are resolved in the id as well, so the key to look up is the plain character.
  EXPECT_EQ(CLXMLConfig::GetTranslation("&", 0), u"amp");
  // Character data keeps its tags as text and keeps its double spaces, unlike ordinary element
  // text.
  EXPECT_EQ(CLXMLConfig::GetTranslation("d", 0), u"<b>  raw  </b>");
}

// A value holds at most 1023 UTF-16 units, whatever its length in bytes. After 1021 letters the
// fish fits exactly, as 1021 + 2 = 1023. After 1022 letters it would need 1024, so it is left out
// whole and the result has 1022 units, not half a surrogate pair. With two accented letters after
// 1022, the first becomes unit 1023 and the second is cut.
TEST(XMLConfig, CutsOverLongValuesAtACharacterBoundary) {
  const std::string fish = "\xF0\x9F\x90\x9F";  // one character, two UTF-16 units
  struct Case {
    std::string value;
    WString expected;
  } cases[] = {
      {std::string(1023, 'a'), WString(1023, u'a')},
      {std::string(1024, 'a'), WString(1023, u'a')},
      {std::string(5000, 'b'), WString(1023, u'b')},
      {std::string(1021, 'a') + fish, WString(1021, u'a') + u"\U0001F41F"},
      {std::string(1022, 'a') + fish, WString(1022, u'a')},
      {std::string(1022, 'a') + "\xC3\xA9\xC3\xA9", WString(1022, u'a') + u"\u00E9"},
  };
  for (const Case& c : cases) {
    // The same value passes through an attribute, a text and a header, since the limit has to hold
    // on each of these paths.
    ASSERT_TRUE(LoadConfig("<Resource file='" + c.value + "'/><Locale lang='en'><Text id='t'>" + c.value +
                           "</Text><Header>" + c.value + "</Header></Locale>"));
    EXPECT_EQ(CLXMLConfig::GetTranslation("t", 0), c.expected) << c.value.size();
    EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), c.expected) << c.value.size();
    EXPECT_EQ(MainResourceFile, c.expected) << c.value.size();
  }
}

// Absent values read as an empty string or 0 and do not make the load fail. The locale has no
// lang, yet it becomes current because it is the first one.
TEST(XMLConfig, MissingAttributesAndEmptyElementsGiveEmptyValues) {
  ASSERT_TRUE(LoadConfig(R"(
    <DefaultLocale/><Version/><Game/><PartnerId/><Resource/>
    <Locale><Header/><Resource/><Text/><Text idx="2"/><Text id="x"><!-- only a comment --></Text></Locale>)"));
  EXPECT_EQ(CLXMLConfig::GetDefaultLocale(), "");
  EXPECT_EQ(CLXMLConfig::GetVersion(), u"");
  EXPECT_EQ(CLXMLConfig::GetGameName(), u"");
  EXPECT_EQ(CLXMLConfig::GetPartnerId(), 0);
  EXPECT_EQ(MainResourceFile, u"");
  EXPECT_EQ(CurrentLocale->name, u"");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"");
  EXPECT_EQ(CLXMLConfig::GetLocaleResourceFile(), u"");
  // A Text without an id still takes a place in the list, so the entries keep their document
  // order.
  ASSERT_EQ(CurrentLocale->texts.size(), 3u);
  EXPECT_EQ(CurrentLocale->texts[0].id, "");
  EXPECT_EQ(CurrentLocale->texts[1].idx, 2);
  EXPECT_EQ(CLXMLConfig::GetTranslation("x", 0), u"");
}

// Leading blanks and a sign are accepted, reading stops at the first character that is not a
// digit, and text without a number gives 0. Values outside the range of int stop at INT_MAX or
// INT_MIN. The partner id and the text index must follow the same rule.
TEST(XMLConfig, ReadsDecimalsLikeAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"17", 17}, {"  -5", -5}, {"+8", 8}, {"12abc", 12}, {"abc", 0}, {"", 0},
      {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadConfig(std::string("<PartnerId>") + c.text + "</PartnerId><Locale><Text id='t' idx='" + c.text +
                           "'>found</Text></Locale>"));
    EXPECT_EQ(CLXMLConfig::GetPartnerId(), c.value) << c.text;
    EXPECT_EQ(CurrentLocale->texts[0].idx, c.value) << c.text;
  }
}

// Of repeated single elements the last one counts, while Splash elements add up: one logo from
// each gives two. A Resource belongs to its parent, so those inside the locale do not touch
// MainResourceFile.
TEST(XMLConfig, LaterSingleElementsOverrideAndOthersAreIgnored) {
  ASSERT_TRUE(LoadConfig(R"(
    <!-- children in any order, comments and unknown elements between them -->
    <Locale lang="en">
      <Resource file="first.pak"/><Header>First</Header><Unknown>x</Unknown>
      <Resource file="second.pak"/><Header>Second</Header>
      <Text id="t">kept</Text>
    </Locale>
    stray text
    <Resource file="a.pak"/>
    <Version>1</Version><Version>2</Version>
    <Game>One</Game><Game>Two</Game>
    <PartnerId>1</PartnerId><PartnerId>2</PartnerId>
    <Splash><Logo resource="internal" id="Lorvane" when="start"/><Picture id="p"/></Splash>
    <Resource file="b.pak"/>
    <Extra><Locale lang="de"/></Extra>
    <Splash><Logo resource="external" id="two.png" when="start"/></Splash>)"));
  EXPECT_EQ(MainResourceFile, u"b.pak");
  EXPECT_EQ(CLXMLConfig::GetVersion(), u"2");
  EXPECT_EQ(CLXMLConfig::GetGameName(), u"Two");
  EXPECT_EQ(CLXMLConfig::GetPartnerId(), 2);
  // The locale inside Extra is not counted, because only direct children of the root are read as
  // locales.
  EXPECT_EQ(LocaleList.size(), 1u);
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"Second");
  EXPECT_EQ(CLXMLConfig::GetLocaleResourceFile(), u"second.pak");
  EXPECT_EQ(CLXMLConfig::GetTranslation("t", 0), u"kept");
  ASSERT_EQ(SplashLogoList.size(), 2u);
  EXPECT_EQ(SplashLogoList[1].id, u"two.png");
}

// Values are compared with case, so "END" and "External" are unknown. An unknown source falls back
// to LogoInternal and an unknown time to LogoAtStart. The third logo lacks both attributes and
// therefore causes two lines, source first.
TEST(XMLConfig, UnknownLogoValuesAreLoggedOnceTheLogExistsAndTheLogoIsKept) {
  LogCapture log;
  ASSERT_TRUE(LoadConfig(R"(
    <Splash>
      <Logo resource="internal" id="Lorvane" when="END"/>
      <Logo resource="External" id="b.png" when="end"/>
      <Logo id="c.png"/>
      <Logo resource="external" id="d.png" when="start"/>
    </Splash>
    <Locale lang="en"/>)"));
  // Opening the log only now shows that messages from the load are held back and written, in
  // order, once there is a log.
  log.Open();  // the configuration is read before the log exists
  std::vector<std::string> expected = {
      "ERROR    CLXMLConfig::Initialize: Unknown resource when - END",
      "ERROR    CLXMLConfig::Initialize: Unknown resource type - External",
      "ERROR    CLXMLConfig::Initialize: Unknown resource type - ",
      "ERROR    CLXMLConfig::Initialize: Unknown resource when - ",
  };
  EXPECT_EQ(log.Lines(), expected);
  ASSERT_EQ(SplashLogoList.size(), 4u);
  struct Expected {
    LogoSource kind;
    const char16_t* id;
    LogoTime time;
  } logos[] = {{LogoInternal, u"Lorvane", LogoAtStart},
               {LogoInternal, u"b.png", LogoAtEnd},
               {LogoInternal, u"c.png", LogoAtStart},
               {LogoExternal, u"d.png", LogoAtStart}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(SplashLogoList[i].kind, logos[i].kind) << i;
    EXPECT_EQ(SplashLogoList[i].id, logos[i].id) << i;
    EXPECT_EQ(SplashLogoList[i].time, logos[i].time) << i;
  }
}

// A Game root, a direct Locale child and well-formed markup up to the end of the text are all
// required. Even an error after the closing Game tag refuses the whole document.
TEST(XMLConfig, RefusesAnUnusableFileAndKeepsWhatWasRead) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"white space only", "  \n"},
      {"not XML", "\x89PNG\r\n\x1A\n binary"},
      {"another root", std::string(Declaration) + "<Config><Locale lang='en'/></Config>"},
      {"Game only nested", std::string(Declaration) + "<Config><Game><Locale lang='en'/></Game></Config>"},
      {"unclosed Game", std::string(Declaration) + "<Game><Locale lang='en'/>"},
      {"syntax error after a complete Game", ConfigText("<Locale lang='en'/>") + "<Broken"},
      {"no Locale", ConfigText("<DefaultLocale>en</DefaultLocale><Resource file='Zemriku.pak'/>")},
      {"Locale only inside another element", ConfigText("<Extra><Locale lang='en'/></Extra>")},
  };
  // Gives the refused loads something to damage: after each one, the values of this configuration
  // must still be there.
  ASSERT_TRUE(LoadConfigFile(FullConfig));
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadConfigFile(c.text)) << c.what;
    // The text goes in both ways, so that neither entry point can skip a check or overwrite the
    // earlier values.
    EXPECT_FALSE(CLXMLConfig::InitializeFromText(c.text)) << c.what;
    EXPECT_EQ(MainResourceFile, u"Zemriku.pak") << c.what;
    EXPECT_EQ(CLXMLConfig::GetTranslation("menu_main", 1), u"Options") << c.what;
    EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 2) << c.what;
  }
}

// A missing file, a folder and an empty name are ordinary failures that return false. The last
// line also needs that no configuration was loaded earlier in the process.
TEST(XMLConfig, RefusesAMissingFileOrAFolder) {
  TempDir dir;
  EXPECT_FALSE(CLXMLConfig::Initialize(Utf8ToWString((dir.path() / "Config.xml").string())));
  EXPECT_FALSE(CLXMLConfig::Initialize(Utf8ToWString(dir.str())));
  EXPECT_FALSE(CLXMLConfig::Initialize(u""));
  EXPECT_EQ(CurrentLocale, nullptr);
}

TEST(XMLConfig, OpensARelativeNameInTheCurrentFolderAndAUtf8Path) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "caf\xC3\xA9");
  WriteFileBytes(dir.path() / "caf\xC3\xA9" / "Config.xml", FullConfig);
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() / "caf\xC3\xA9");
  // The result is kept in a variable and checked later, so the old working folder, which is shared
  // by the whole process, is restored first.
  bool relative = CLXMLConfig::Initialize(u"Config.xml");
  std::filesystem::current_path(old);
  EXPECT_TRUE(relative);
  // The same folder again, now by its full path: the name was created from UTF-8 bytes and is
  // passed here as UTF-16.
  EXPECT_TRUE(CLXMLConfig::Initialize(Utf8ToWString(dir.str()) + u"/caf\u00E9/Config.xml"));
}

// FullConfig has start logos 0 and 1 and end logo 0, so 2 and 1 are the first indexes past the
// end. Negative ones must be refused too, down to INT_MIN.
TEST(XMLConfigDeath, AskingForALogoThatDoesNotExistEndsTheProgramSilently) {
  ASSERT_TRUE(LoadConfigFile(FullConfig));
  struct Case {
    int n;
    LogoTime time;
  } cases[] = {{2, LogoAtStart}, {1, LogoAtEnd}, {-1, LogoAtStart}, {INT_MIN, LogoAtEnd}};
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
  // pattern "^$" demands that nothing was written to stderr.
  for (const Case& c : cases)
    EXPECT_EXIT(CLXMLConfig::GetSplashLogo(c.n, c.time), testing::ExitedWithCode(3), "^$") << c.n;
}

// UTF-8 is assumed when neither a byte order mark nor a declaration says so, and a mark before the
// root or the declaration is skipped. All three forms must give the same text.
TEST(XMLConfig, ReadsUtf8WithAByteOrderMarkOrWithoutADeclaration) {
  const std::string body = "<Game><Locale lang='fr'><Text id='t'>caf\xC3\xA9</Text></Locale></Game>";
  const std::string files[] = {"\xEF\xBB\xBF" + std::string(Declaration) + body, "\xEF\xBB\xBF" + body, body};
  for (const std::string& file : files) {
    ASSERT_TRUE(LoadConfigFile(file)) << file;
    EXPECT_EQ(CLXMLConfig::GetTranslation("t", 0), u"caf\u00E9") << file;
  }
}

namespace {

// Reserves the final size first, as callers ask for up to a hundred thousand copies. Zero copies
// give an empty string.
std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A usable configuration with `levels` elements opened inside `Game`
// (closed again or not) before its locale.
std::string Nested(size_t levels, bool closed) {
  // When closed, the locale is a direct child of Game and the file is usable apart from its depth.
  // When not, the locale lands inside the innermost element and the file is also malformed.
  return ConfigText(Repeat("<a>", levels) + (closed ? Repeat("</a>", levels) : "") + "<Locale lang='en'/>");
}

}  // namespace

TEST(XMLConfigNesting, RefusesAFileNestedDeeperThanTheLimitBeforeParsingIt) {
  LogCapture log;
  log.Open();
  // `Game` is one level: inside it the file may open MaxConfigNesting - 1 more.
  const size_t room = MaxConfigNesting - 1;
  // With a limit of 16, room is 15: Game plus 15 elements makes 16 levels and is accepted, one
  // more makes 17 and is refused. The huge cases must be turned away by the same count, whether or
  // not their elements are closed.
  struct Case {
    const char* what;
    std::string text;
    bool usable;
  } cases[] = {
      {"at the limit, closed", Nested(room, true), true},
      {"one over, closed", Nested(room + 1, true), false},
      {"one over, unclosed", Nested(room + 1, false), false},
      {"a hundred thousand levels, unclosed", Nested(100000, false), false},
      {"a hundred thousand levels, closed", Nested(100000, true), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadConfigFile(c.text), c.usable) << c.what;
    EXPECT_EQ(CLXMLConfig::InitializeFromText(c.text), c.usable) << c.what;
  }
  const std::vector<std::string> lines = log.Lines();
  // Looks for one matching line and not for an exact list, since several loads in the loop are
  // refused and log as well.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ERROR    CLXMLConfig::Initialize: The configuration nests elements deeper than 16 levels"),
            lines.end());
}

// Markup the parser skips must not hide a close from the count, and what it
// takes as a close must not be missed: each text nests 2000 levels deep
// for the parser, under a disguise that a naive count of tags would fall for.
TEST(XMLConfigNesting, CountsAsTheParserReadsTagsCommentsSectionsAndValues) {
  // In the first case each level opens one element, and the close inside the comment does not
  // count, so 2000 copies are 2000 deep although opens and closes look balanced. The byte E2
  // announces a three-byte character, so the parser takes the bytes after it as the rest of that
  // character, and with them the start of the closing tag. The last case does close one element
  // but opens two, a net gain of one per copy.
  struct Case {
    const char* what;
    std::string level;
  } cases[] = {
      {"closes inside comments", "<a><!--</a>-->"},
      {"closes inside character data", "<a><![CDATA[</a>]]>"},
      {"closes inside quoted values", "<a x='</a>'>"},
      {"self-closing look inside a value", "<a x=\"/>\">"},
      {"closes inside an unknown node", "<a><!x </a>"},
      {"closes inside a declaration", "<a><?xml v='1'</a>"},
      {"closes after UTF-8 lead bytes", "<a>\xE2</a>"},
      {"closes after a lead byte and a CR LF", "<a>\xE2\r\n</a>"},
      {"spaces around names", "<a\t\n><x/></a ><a>"},
  };
  for (const Case& c : cases) {
    const std::string text = ConfigText(Repeat(c.level, 2000) + "<Locale lang='en'/>");
    EXPECT_FALSE(CLXMLConfig::InitializeFromText(text)) << c.what;
  }
  // And the same constructs at a sane depth are read as before.
  EXPECT_TRUE(CLXMLConfig::InitializeFromText(
      ConfigText("<!-- </a> --><x a='</x>' b=\"/>\"><![CDATA[</x>]]></x><Locale lang='en'><Text id='k'>\xE2\x82\xAC"
                 "</Text></Locale>")));
  // Here E2 is followed by its two proper bytes, so the character is complete and the closing tag
  // after it counts.
  EXPECT_EQ(CLXMLConfig::GetTranslation("k", 0), u"\u20AC");
}

// Opening a pipe for reading normally waits for a writer, so a load that simply opened the path
// could hang here. The kind of file has to be found out first.
TEST(XMLConfig, RefusesAConfigurationThatIsNoPlainFileWithoutBlocking) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "Config.xml";
  for (const FileKindCase& c : HostileFileKinds()) {
    MakeFileKind(path, c.kind);
    EXPECT_FALSE(CLXMLConfig::Initialize(Utf8ToWString(path.string()))) << c.name;
  }
  // A link to a plain file is followed.
  WriteFileBytes(dir.path() / "real.xml", FullConfig);
  // Creating a link fails when the name is taken, so what the loop left at the path is removed
  // first.
  std::filesystem::remove(path);
  std::filesystem::create_symlink(dir.path() / "real.xml", path);
  EXPECT_TRUE(CLXMLConfig::Initialize(Utf8ToWString(path.string())));
}

namespace {

// A usable configuration whose locale holds `count` attributes: its lang
// and a1, a2, ...
std::string WithAttributes(size_t count) {
  // lang is the first attribute and the loop adds count - 1 more, so count must be at least 1. The
  // 12 bytes reserved for each match the longest one used, a space, "a", six digits and "='v'".
  std::string attributes;
  attributes.reserve(count * 12);
  for (size_t i = 1; i < count; ++i) attributes += " a" + std::to_string(i) + "='v'";
  return ConfigText("<Locale lang='en'" + attributes + "><Text id='k'>t</Text></Locale>");
}

}  // namespace

// The parser checks every attribute against all before it on its element:
// a file with very many on one element is refused before it sees it.
TEST(XMLConfigAttributes, RefusesAnElementWithMoreThanTheLimitBeforeParsingIt) {
  LogCapture log;
  log.Open();
  // The limit itself is still accepted and one more is refused, which pins the boundary. The last
  // case is far beyond it.
  struct Case {
    size_t count;
    bool usable;
  } cases[] = {{MaxConfigAttributes, true}, {MaxConfigAttributes + 1, false}, {200000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string text = WithAttributes(c.count);
    WString problem;
    // The second argument receives the reason for a refusal, and it is printed here if a usable
    // text is turned down.
    EXPECT_EQ(CLXMLConfig::InitializeFromText(text, &problem), c.usable) << WStringToUtf8(problem);
    EXPECT_EQ(LoadConfigFile(text), c.usable);
    if (c.usable) {
      EXPECT_EQ(CLXMLConfig::GetTranslation("k", 0), u"t");
      continue;
    }
    EXPECT_EQ(WStringToUtf8(problem), "the element at line 3 holds " + std::to_string(c.count) +
                                          " attributes, more than 1024");
  }
  const std::vector<std::string> lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ERROR    CLXMLConfig::Initialize: An element of the configuration holds more than 1024 "
                      "attributes (1025 at line 3)"),
            lines.end());
  // The nested elements and the root are counted alike.
  EXPECT_FALSE(CLXMLConfig::InitializeFromText(
      ConfigText("<Locale lang='en'><Text id='k'" + Repeat(" b='v'", 1025) + "/></Locale>")));
  // Built by hand because ConfigText writes a Game tag without attributes.
  EXPECT_FALSE(CLXMLConfig::InitializeFromText(
      std::string(Declaration) + "<Game" + Repeat(" b='v'", 1025) + "><Locale lang='en'/></Game>"));
}

// Each refusal says why: what the file is, or the parser's error and its line.
TEST(XMLConfig, SaysWhyAFileIsRefused) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "Config.xml";
  // Loads whatever is at the path at the time of the call, expects a refusal and returns the
  // reason, so each check below first puts the path into the state it wants.
  auto problemOf = [&] {
    WString problem;
    EXPECT_FALSE(CLXMLConfig::Initialize(Utf8ToWString(path.string()), &problem));
    return WStringToUtf8(problem);
  };
  EXPECT_EQ(problemOf(), "there is no such file");
  // The lookup with at() throws for a kind that has no entry, so a kind added to HostileFileKinds
  // also needs its text here.
  const std::map<FileKind, std::string> kinds = {{FileKind::Fifo, "it is a pipe (FIFO)"},
                                                 {FileKind::Folder, "it is a folder"},
                                                 {FileKind::LinkToFifo, "it is a link to a pipe (FIFO)"},
                                                 {FileKind::LinkToFolder, "it is a link to a folder"},
                                                 {FileKind::LinkToDevice, "it is a link to a device"}};
  for (const FileKindCase& c : HostileFileKinds()) {
    MakeFileKind(path, c.kind);
    EXPECT_EQ(problemOf(), kinds.at(c.kind)) << c.name;
  }
  // Uses remove_all because the last kind made may be a folder; a link is removed itself, not what
  // it points to.
  std::filesystem::remove_all(path);
  std::filesystem::create_symlink(dir.path() / "gone.xml", path);
  EXPECT_EQ(problemOf(), "it is a link to nothing");
  // Clears the dangling link, so the cases below write a plain file at the path and not through
  // the link.
  std::filesystem::remove(path);

  struct Case {
    const char* what;
    std::string text;
    const char* problem;
  } cases[] = {
      {"empty", "", "it is empty"},
      {"an unclosed element", ConfigText("<Locale lang='en'>\n<Text id='k'>t</Text>"),
       "Error reading end tag at line 5, column 1"},
      {"a broken start tag", ConfigText("\n<Locale lang='en' x>"), "the text at line 4 is not well formed"},
      {"a lead byte hiding markup", ConfigText("\n<Locale lang='en'>\xE2</Locale>"),
       "the text at line 4 is not well formed"},
      {"another root", std::string(Declaration) + "<Config/>", "it has no root element Game"},
      {"no locale", ConfigText("<Resource file='Zemriku.pak'/>"), "it names no Locale"},
      {"too deep", Nested(100, true), "it nests elements deeper than 16 levels"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.text);
    const std::string problem = problemOf();
    // Searches for the expected part only, so the reason may carry further words around it.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
}
