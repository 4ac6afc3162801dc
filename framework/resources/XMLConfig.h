#pragma once
// "Config.xml": the main resource pack, the splash logos and, per language,
// its pack, window title and every text the game shows. Read once at start-up
// on the main thread; afterwards everything here is read-only, so the loading
// worker may query it too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/WString.h"

enum LogoSource : int32_t {
  LogoInternal = 0,  // a picture from the packs
  LogoExternal = 1,  // a picture file on disk, id is its path
};

enum LogoTime : int32_t {
  LogoAtStart = 0,
  LogoAtEnd = 1,
};

struct SplashLogo {
  LogoSource kind = LogoInternal;
  WString id;
  LogoTime time = LogoAtStart;
};

struct TextEntry {
  std::string id;  // the key, byte for byte as written
  int idx = 0;
  WString text;
};

struct LocaleRecord {
  char lang[3] = {};  // the first two characters of `lang`
  WString name;
  WString header;        // the window title
  WString resourceFile;  // this language's pack
  std::vector<TextEntry> texts;  // in file order
};

// What the last successful CLXMLConfig::Initialize read; constant afterwards.
extern const WString& MainResourceFile;
extern const std::vector<LocaleRecord>& LocaleList;
extern const LocaleRecord* const& CurrentLocale;  // null before a successful load
extern const std::vector<SplashLogo>& SplashLogoList;  // in file order

// Longest value kept, in UTF-16 units; longer ones are cut at a character boundary.
constexpr size_t MaxConfigValueLength = 1023;
// The format nests three levels (Game, Locale, Text); a deeper file is refused.
constexpr size_t MaxConfigNesting = 16;
// The format's elements hold at most three attributes; an element with more
// than this many is refused before the parser, whose check for repeated
// names takes time with the square of the count.
constexpr size_t MaxConfigAttributes = 1024;
// A configuration is text of some tens of kilobytes.
constexpr uint32_t MaxConfigFileSize = 16u << 20;

class CLXMLConfig {
 public:
  CLXMLConfig() = delete;

  // Reads the configuration file (the program passes "Config.xml"). False,
  // with nothing changed, when the file is missing, unreadable or not well
  // formed, has no root element `Game`, or names no `Locale`; `problem`,
  // when given, then says why in a few words ("it is a folder", the
  // parser's error and its line).
  static bool Initialize(const WString& fileName, WString* problem = nullptr);
  // The same over XML text in memory (tests and tools).
  static bool InitializeFromText(std::string_view xml, WString* problem = nullptr);

  // The current locale's first text under key and index; a WARNING line and
  // an empty text when there is none.
  static WString GetTranslation(const char* key, int index);
  // The current locale's window title.
  static WString GetLocaleHeader();
  // The n-th logo (from 0) of the given time, in file order. Asking for one
  // that does not exist ends the program at once (see CountSplashLogos).
  static SplashLogo GetSplashLogo(int n, LogoTime time);
  static int CountSplashLogos(LogoTime time);

  static const WString& GetMainResourceFile();
  // The current locale's pack file; empty without a current locale.
  static WString GetLocaleResourceFile();
  static const std::string& GetDefaultLocale();
  static const WString& GetVersion();
  static const WString& GetGameName();
  static int GetPartnerId();
};
