/*
 * Writes a small configuration into a temporary folder, loads it and checks what the globals and
 * the CLXMLConfig getters then return. Initialize must succeed first, since it fills the state
 * that all later checks read.
 */
#include "framework/XMLConfig.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

const char* const MinimalConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Game>
  <DefaultLocale>en</DefaultLocale>
  <Version>1.0</Version>
  <Game>Zemriku</Game>
  <PartnerId>42</PartnerId>
  <Resource file="Zemriku.pak"/>
  <Splash>
    <Logo resource="internal" id="Lorvane" when="start"/>
    <Logo resource="external" id="logos/partner.png" when="end"/>
  </Splash>
  <Locale lang="en" name="English">
    <Header>Zemriku</Header>
    <Resource file="English.pak"/>
    <Text id="loading">Loading...</Text>
    <Text id="menu_main" idx="1">Options</Text>
  </Locale>
</Game>
)";

}  // namespace

TEST(XMLConfig, ReadsAMinimalFile) {
  TempDir dir;
  WriteFileBytes(dir.path() / "Config.xml", MinimalConfig);
  ASSERT_TRUE(CLXMLConfig::Initialize(Utf8ToWString((dir.path() / "Config.xml").string())));
  EXPECT_EQ(MainResourceFile, u"Zemriku.pak");
  ASSERT_NE(CurrentLocale, nullptr);
  EXPECT_EQ(CurrentLocale->resourceFile, u"English.pak");
  EXPECT_EQ(CLXMLConfig::GetLocaleHeader(), u"Zemriku");
  // This text has no idx attribute and is found under index 0; "menu_main" below carries idx 1 and
  // is asked for by it.
  EXPECT_EQ(CLXMLConfig::GetTranslation("loading", 0), u"Loading...");
  EXPECT_EQ(CLXMLConfig::GetTranslation("menu_main", 1), u"Options");
  EXPECT_EQ(CLXMLConfig::GetVersion(), u"1.0");
  EXPECT_EQ(CLXMLConfig::GetGameName(), u"Zemriku");
  EXPECT_EQ(CLXMLConfig::GetPartnerId(), 42);
  EXPECT_EQ(CLXMLConfig::GetDefaultLocale(), "en");
  EXPECT_EQ(CLXMLConfig::CountSplashLogos(LogoAtStart), 1);
  // The index counts only the logos of the given moment: the partner logo is second in the file
  // but number 0 among those at the end.
  EXPECT_EQ(CLXMLConfig::GetSplashLogo(0, LogoAtEnd).id, u"logos/partner.png");
}
