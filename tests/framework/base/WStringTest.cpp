/*
 * Checks the UTF-16 string helpers: copying and narrowing, printf-style formatting, and conversion
 * to and from UTF-8. The formatting and UTF-8 cases are tables of input and expected output, so a
 * new case is one more row. Formatted results are compared after conversion with WStringToUtf8, so
 * those rows depend on that function too.
 */
#include "framework/base/WString.h"

#include <gtest/gtest.h>

TEST(WString, MakeCopyConcatAndNarrow) {
  // The input is read up to its first zero, so "def" is dropped, and a null pointer gives an empty
  // string.
  EXPECT_EQ(MakeWString(u"abc\0def"), u"abc");
  EXPECT_EQ(MakeWString(nullptr), u"");
  WString a = u"sushi";
  WString b = CopyWString(a);
  b[0] = u'S';
  EXPECT_EQ(a, u"sushi");
  EXPECT_EQ(ConcatWString(u"/Game/", u"Board"), u"/Game/Board");
  // Narrowing keeps the low byte of each unit and is not UTF-8: U+0141 becomes 0x41, the letter A,
  // and U+00E9 becomes the single byte 0xE9.
  EXPECT_EQ(NarrowString(u"A\u0141z"), std::string("A\x41z"));
  EXPECT_EQ(NarrowString(u"\u00e9"), std::string("\xe9"));
}

TEST(FormatWString, FormatsTheConversionsTheGameUses) {
  struct Case {
    WString got;
    WString want;
  } cases[] = {
      {FormatWString(u"CLEngine::FrameFunc: Opening scene - %d", 4), u"CLEngine::FrameFunc: Opening scene - 4"},
      {FormatWString(u"%s/%02d", u"/Fonts/Stylo", 3), u"/Fonts/Stylo/03"},
      {FormatWString(u"/Profile%02d.ls", 10), u"/Profile10.ls"},
      {FormatWString(u"%04d_%02d", 2026, 7), u"2026_07"},
      {FormatWString(u"%d %d", -5, 2147483647), u"-5 2147483647"},
      {FormatWString(u"%u %x %X %o", 4000000000u, 255, 255, 8), u"4000000000 ff FF 10"},
      {FormatWString(u"[%5d][%-5d][%+d]", 42, 42, 42), u"[   42][42   ][+42]"},
      {FormatWString(u"[%*d]", 4, 7), u"[   7]"},
      {FormatWString(u"%c%c", u'\u0416', 'a'), u"\u0416a"},
      {FormatWString(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abcdef"), u"[    ab][ab    ][ab]"},
      {FormatWString(u"100%% %s", u"\u65e5\u672c"), u"100% \u65e5\u672c"},
      {FormatWString(u"%.2f", 3.14159), u"3.14"},
      {FormatWString(u"%lld", 1234567890123LL), u"1234567890123"},
      {FormatWString(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
      {FormatWString(u"trailing %"), u"trailing "},
  };
  for (const Case& c : cases) EXPECT_EQ(WStringToUtf8(c.got), WStringToUtf8(c.want));
}

TEST(FormatWString, HandlesTextOfAnyLength) {
  WString longText(10000, u'x');
  WString got = FormatWString(u"%s=%d", longText.c_str(), 12);
  // The 10000 characters of text plus the three of "=12" must all arrive, so no fixed buffer size
  // may cut the result.
  EXPECT_EQ(got.size(), 10003u);
  EXPECT_EQ(got.substr(10000), u"=12");
}

TEST(Utf8, ConvertsBothWaysAndReplacesInvalidInput) {
  struct Case {
    std::string utf8;
    WString wide;
  } cases[] = {
      {"Sushi", u"Sushi"},
      {"\xD0\xA1\xD1\x83\xD1\x88\xD0\xB8", u"\u0421\u0443\u0448\u0438"},
      {"\xE5\xAF\xBF\xE5\x8F\xB8", u"\u5bff\u53f8"},
      {"\xF0\x9F\x8D\xA3", u"\U0001F363"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWString(c.utf8), c.wide);
    EXPECT_EQ(WStringToUtf8(c.wide), c.utf8);
  }
  // A malformed sequence gives one U+FFFD however many bytes it has, and valid text after it
  // survives, like the b in the first row. That literal is split in two because b is a hex digit
  // and would otherwise join the \xFF escape.
  struct Bad {
    std::string utf8;
    WString wide;
  } bad[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD"},                // overlong
      {"\xE0\x80\xAF", u"\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD"},            // a surrogate
      {"\xE5\xAF", u"\uFFFD"},                // cut short
      {"\xF4\x90\x80\x80", u"\uFFFD"},        // past U+10FFFF
  };
  for (const Bad& b : bad) EXPECT_EQ(Utf8ToWString(b.utf8), b.wide) << b.utf8;
  // A surrogate without its partner has no UTF-8 form, so it is written as U+FFFD, which is EF BF
  // BD.
  EXPECT_EQ(WStringToUtf8(WString(1, u'\xD800')), "\xEF\xBF\xBD");
}
