#include "framework/resources/XMLConfig.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/FileKind.h"
#include "framework/resources/LNonCachedFile.h"
#include "framework/base/Log.h"
#include "framework/resources/XmlNesting.h"

namespace {

// A text's key and index, viewing the key stored in the current locale.
struct TextKey {
  std::string_view key;
  int idx;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    return std::hash<std::string_view>{}(k.key) ^
           (static_cast<size_t>(static_cast<unsigned>(k.idx)) * 0x9E3779B97F4A7C15ull);
  }
};

struct ConfigData {
  std::string defaultLocale;
  WString version;
  WString gameName;
  int partnerId = 0;
  WString mainResourceFile;
  std::vector<SplashLogo> logos;
  std::vector<LocaleRecord> locales;
  size_t chosenLocale = 0;
};

ConfigData Stored;
const LocaleRecord* StoredCurrentLocale = nullptr;
// The current locale's texts by key and index, first one in file order
// winning: the level scene reads tooltips every step.
std::unordered_map<TextKey, const WString*, TextKeyHash> TextIndex;

// UTF-8 to UTF-16, at most MaxConfigValueLength units; a missing value is empty.
WString ConvertValue(const char* utf8) {
  if (!utf8) return WString();
  WString text = Utf8ToWString(utf8);
  if (text.size() > MaxConfigValueLength) {
    size_t cut = MaxConfigValueLength;
    // Never keep half of a surrogate pair.
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    text.resize(cut);
  }
  return text;
}

std::string NarrowValue(const char* text) { return text ? std::string(text) : std::string(); }

// Decimal like atoi, but saturating instead of undefined on overflow.
int DecimalValue(const char* text) {
  if (!text) return 0;
  long v = std::strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool Named(const TiXmlElement* e, const char* name) { return std::strcmp(e->Value(), name) == 0; }

// Which of the two names an attribute holds: 0 or 1. Anything else is
// logged and taken as 0, so the logo stays listed (a pack picture shown at
// the start: it opens no file it was not meant to).
int32_t LogoValue(const char* text, const char* zero, const char* one, const char16_t* error) {
  if (text && std::strcmp(text, zero) == 0) return 0;
  if (text && std::strcmp(text, one) == 0) return 1;
  Log(LogError, FormatWString(error, ConvertValue(text).c_str()));
  return 0;
}

void ReadLogos(const TiXmlElement* splash, ConfigData& out) {
  for (const TiXmlElement* e = splash->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (!Named(e, "Logo")) continue;
    SplashLogo logo;
    logo.kind = static_cast<LogoSource>(LogoValue(e->Attribute("resource"), "internal", "external",
                                                  u"CLXMLConfig::Initialize: Unknown resource type - %s"));
    logo.id = ConvertValue(e->Attribute("id"));
    logo.time = static_cast<LogoTime>(
        LogoValue(e->Attribute("when"), "start", "end", u"CLXMLConfig::Initialize: Unknown resource when - %s"));
    out.logos.push_back(std::move(logo));
  }
}

void ReadLocale(const TiXmlElement* locale, ConfigData& out) {
  LocaleRecord record;
  if (const char* lang = locale->Attribute("lang")) {
    for (size_t i = 0; i < 2 && lang[i]; ++i) record.lang[i] = lang[i];
  }
  record.name = ConvertValue(locale->Attribute("name"));
  for (const TiXmlElement* e = locale->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (Named(e, "Text")) {
      TextEntry entry;
      entry.id = NarrowValue(e->Attribute("id"));
      entry.idx = DecimalValue(e->Attribute("idx"));
      entry.text = ConvertValue(e->GetText());
      record.texts.push_back(std::move(entry));
    } else if (Named(e, "Header")) {
      record.header = ConvertValue(e->GetText());
    } else if (Named(e, "Resource")) {
      record.resourceFile = ConvertValue(e->Attribute("file"));
    }
  }
  out.locales.push_back(std::move(record));
  // An empty default locale names no language, whatever a locale's lang is.
  if (!out.defaultLocale.empty() && out.defaultLocale == out.locales.back().lang)
    out.chosenLocale = out.locales.size() - 1;
}

bool ReadDocument(const TiXmlDocument& doc, ConfigData& out, WString& problem) {
  const TiXmlElement* game = doc.FirstChildElement("Game");
  if (!game) {
    problem = u"it has no root element Game";
    return false;
  }
  for (const TiXmlElement* e = game->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (Named(e, "DefaultLocale")) out.defaultLocale = NarrowValue(e->GetText());
    else if (Named(e, "Version")) out.version = ConvertValue(e->GetText());
    else if (Named(e, "Game")) out.gameName = ConvertValue(e->GetText());
    else if (Named(e, "PartnerId")) out.partnerId = DecimalValue(e->GetText());
    else if (Named(e, "Resource")) out.mainResourceFile = ConvertValue(e->Attribute("file"));
    else if (Named(e, "Splash")) ReadLogos(e, out);
    else if (Named(e, "Locale")) ReadLocale(e, out);
  }
  // Start-up needs a current locale for the window title, its pack and every text.
  if (out.locales.empty()) problem = u"it names no Locale";
  return !out.locales.empty();
}

void Commit(ConfigData&& data) {
  TextIndex.clear();
  Stored = std::move(data);
  StoredCurrentLocale = &Stored.locales[Stored.chosenLocale];
  TextIndex.reserve(StoredCurrentLocale->texts.size());
  for (const TextEntry& entry : StoredCurrentLocale->texts)
    TextIndex.emplace(TextKey{entry.id, entry.idx}, &entry.text);  // the first one stays
}

// Loads the text with TinyXML's own file reader, so it is taken exactly as
// from a file on disk; a text nested deeper, or with more attributes on one
// element, than the format ever has is refused before TinyXML, whose parse
// recurses once per level and compares each attribute with all before it, sees it.
bool LoadText(std::string_view xml, WString& problem) {
  if (xml.empty()) {
    problem = u"it is empty";
    return false;
  }
  const XmlShape shape = MeasureXml(xml);
  if (shape.depth == XmlNestingUnknown) {  // TinyXML would refuse it too
    problem = FormatWString(u"the text at line %lld is not well formed", static_cast<long long>(shape.refusedLine));
    return false;
  }
  if (shape.depth > MaxConfigNesting) {
    Log(LogError, FormatWString(u"CLXMLConfig::Initialize: The configuration nests elements deeper than %d levels",
                                static_cast<int>(MaxConfigNesting)));
    problem = FormatWString(u"it nests elements deeper than %d levels", static_cast<int>(MaxConfigNesting));
    return false;
  }
  if (shape.mostAttributes > MaxConfigAttributes) {
    Log(LogError, FormatWString(u"CLXMLConfig::Initialize: An element of the configuration holds more than %d "
                                u"attributes (%lld at line %lld)",
                                static_cast<int>(MaxConfigAttributes), static_cast<long long>(shape.mostAttributes),
                                static_cast<long long>(shape.mostAttributesLine)));
    problem = FormatWString(u"the element at line %lld holds %lld attributes, more than %d",
                            static_cast<long long>(shape.mostAttributesLine),
                            static_cast<long long>(shape.mostAttributes), static_cast<int>(MaxConfigAttributes));
    return false;
  }
  FILE* file = fmemopen(const_cast<char*>(xml.data()), xml.size(), "rb");
  if (!file) {
    problem = u"it cannot be read";
    return false;
  }
  TiXmlBase::SetCondenseWhiteSpace(true);  // the texts rely on condensed white space
  TiXmlDocument doc;
  bool parsed = doc.LoadFile(file);
  std::fclose(file);
  // A document that is not well formed counts as unreadable, even when a
  // complete `Game` came before the fault.
  if (!parsed || doc.Error()) {
    WString error = ConvertValue(doc.ErrorDesc());
    if (!error.empty() && error.back() == u'.') error.pop_back();
    if (doc.ErrorRow() > 0) {
      problem = FormatWString(u"%s at line %d, column %d", error.c_str(), doc.ErrorRow(), doc.ErrorCol());
    } else {
      // The parser gives no place when the text ran out under it.
      const long long lines = 1 + std::count(xml.begin(), xml.end(), '\n');
      problem = FormatWString(u"%s at the end of the file (line %lld)", error.c_str(), lines);
    }
    return false;
  }
  ConfigData data;
  if (!ReadDocument(doc, data, problem)) return false;
  Commit(std::move(data));
  return true;
}

// Why a configuration file did not open (errno as the open left it).
WString WhyNotOpened(const WString& fileName, int error) {
  const std::string path = WStringToUtf8(fileName);
  struct stat named {}, target {};
  if (path.empty() || ::lstat(path.c_str(), &named) != 0)
    return error == ENOENT || path.empty() ? WString(u"there is no such file")
                                           : u"it cannot be opened - " + Utf8ToWString(std::strerror(error));
  if (S_ISLNK(named.st_mode)) {
    if (::stat(path.c_str(), &target) != 0) return u"it is a link to nothing";
    if (!S_ISREG(target.st_mode)) return u"it is a link to " + Utf8ToWString(FileKindName(target.st_mode));
  } else if (!S_ISREG(named.st_mode)) {
    return u"it is " + Utf8ToWString(FileKindName(named.st_mode));
  }
  return u"it cannot be opened - " + Utf8ToWString(std::strerror(error));
}

}  // namespace

const WString& MainResourceFile = Stored.mainResourceFile;
const std::vector<LocaleRecord>& LocaleList = Stored.locales;
const LocaleRecord* const& CurrentLocale = StoredCurrentLocale;
const std::vector<SplashLogo>& SplashLogoList = Stored.logos;

bool CLXMLConfig::Initialize(const WString& fileName, WString* problem) {
  WString ignored;
  WString& why = problem ? *problem : ignored;
  why.clear();
  // Only a plain file, opened without blocking: a pipe, folder or device
  // is no configuration.
  LNonCachedFile file;
  if (!file.Open(fileName, LNonCachedFile::ModeRead)) {
    why = WhyNotOpened(fileName, errno);
    return false;
  }
  if (file.GetSize() > MaxConfigFileSize) {
    Log(LogError, FormatWString(u"CLXMLConfig::Initialize: The configuration is larger than %d bytes",
                                static_cast<int>(MaxConfigFileSize)));
    why = FormatWString(u"it holds %lld bytes, more than %d", static_cast<long long>(file.GetSize()),
                        static_cast<int>(MaxConfigFileSize));
    return false;
  }
  std::string text(file.GetSize(), '\0');
  if (!file.ReadAt(text.data(), 0, file.GetSize())) {
    why = u"it cannot be read whole";
    return false;
  }
  return LoadText(text, why);
}

bool CLXMLConfig::InitializeFromText(std::string_view xml, WString* problem) {
  WString ignored;
  WString& why = problem ? *problem : ignored;
  why.clear();
  return LoadText(xml, why);
}

WString CLXMLConfig::GetTranslation(const char* key, int index) {
  std::string_view k = key ? std::string_view(key) : std::string_view();
  auto it = TextIndex.find(TextKey{k, index});
  if (it != TextIndex.end()) return *it->second;
  Log(LogWarning, FormatWString(u"CLXMLConfig::GetTranslation:: Can't find string '%s'/%d in localization",
                                Utf8ToWString(k).c_str(), index));
  return WString();
}

WString CLXMLConfig::GetLocaleHeader() { return StoredCurrentLocale ? StoredCurrentLocale->header : WString(); }

SplashLogo CLXMLConfig::GetSplashLogo(int n, LogoTime time) {
  if (n >= 0) {
    for (const SplashLogo& logo : Stored.logos)
      if (logo.time == time && n-- == 0) return logo;
  }
  FatalExit();  // callers count the logos first
}

int CLXMLConfig::CountSplashLogos(LogoTime time) {
  int count = 0;
  for (const SplashLogo& logo : Stored.logos)
    if (logo.time == time) ++count;
  return count;
}

const WString& CLXMLConfig::GetMainResourceFile() { return Stored.mainResourceFile; }

WString CLXMLConfig::GetLocaleResourceFile() {
  return StoredCurrentLocale ? StoredCurrentLocale->resourceFile : WString();
}

const std::string& CLXMLConfig::GetDefaultLocale() { return Stored.defaultLocale; }
const WString& CLXMLConfig::GetVersion() { return Stored.version; }
const WString& CLXMLConfig::GetGameName() { return Stored.gameName; }
int CLXMLConfig::GetPartnerId() { return Stored.partnerId; }
