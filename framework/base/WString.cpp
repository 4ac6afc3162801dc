/*
 * Builds, formats and converts UTF-16 strings. The formatter walks the format once, parsing each
 * conversion into a Spec; numbers are rebuilt as a narrow spec for the C library and widened
 * afterwards, while text and single characters are padded here, since they are UTF-16 already. The
 * arguments are read strictly in format order through one va_list that the helpers share. The two
 * UTF-8 converters work on code points and put U+FFFD in place of what they cannot decode, so
 * neither reports an error.
 */
#include "framework/base/WString.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>

WString MakeWString(const char16_t* text) { return text ? WString(text) : WString(); }

WString CopyWString(const WString& text) { return WString(text); }

std::string NarrowString(const WString& text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  return out;
}

WString ConcatWString(const WString& a, const WString& b) { return a + b; }

namespace {

void AppendAscii(WString& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
}

void Pad(WString& out, size_t count, char16_t c) { out.append(count, c); }

// One conversion's flags, width and precision as parsed from the format.
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  // -1 means not given, which differs from 0: "%.0f" prints no decimals, while "%f" falls back to
  // the C library's six.
  int width = -1;
  int precision = -1;
  // At most two letters are stored, so the last byte stays 0 and the array can be appended as a C
  // string.
  char length[3] = {0, 0, 0};
  char conv = 0;
};

// Rebuilds a narrow printf spec so numbers go through the C library.
std::string NarrowSpec(const Spec& s) {
  std::string f = "%";
  if (s.left) f += '-';
  if (s.plus) f += '+';
  if (s.space) f += ' ';
  if (s.alt) f += '#';
  if (s.zero) f += '0';
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) {
    f += '.';
    f += std::to_string(s.precision);
  }
  f += s.length;
  f += s.conv;
  return f;
}

// Pads with spaces only and never shortens: a body as wide as the field or wider goes out whole.
// The width counts UTF-16 units, so a surrogate pair takes two places.
void AppendPadded(WString& out, const WString& body, const Spec& s) {
  size_t width = s.width > 0 ? static_cast<size_t>(s.width) : 0;
  if (body.size() >= width) {
    out += body;
  } else if (s.left) {
    out += body;
    Pad(out, width - body.size(), u' ');
  } else {
    Pad(out, width - body.size(), u' ');
    out += body;
  }
}

template <typename T>
void AppendNumber(WString& out, const Spec& s, T value) {
  // The value passes through C varargs, so T must be exactly the type that the conversion and
  // length letters in this spec name.
  std::string f = NarrowSpec(s);
  // The first call only measures. For 42 with "%d" it gives 2, the buffer gets 3 bytes to hold the
  // terminating NUL, and the resize drops that byte again.
  int n = std::snprintf(nullptr, 0, f.c_str(), value);
  if (n < 0) return;
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(buf.data(), buf.size(), f.c_str(), value);
  buf.resize(static_cast<size_t>(n));
  AppendAscii(out, buf.c_str());
}

// The va_list comes by reference so that the argument taken here is also consumed for the caller;
// the next conversion then reads the one after it.
void AppendInteger(WString& out, Spec s, va_list& args) {
  bool isSigned = s.conv == 'd' || s.conv == 'i';
  std::string len = s.length;
  if (len == "ll" || len == "j") {
    if (isSigned) AppendNumber(out, s, va_arg(args, long long));
    else AppendNumber(out, s, va_arg(args, unsigned long long));
  } else if (len == "l" || len == "z" || len == "t") {
    if (isSigned) AppendNumber(out, s, va_arg(args, long));
    else AppendNumber(out, s, va_arg(args, unsigned long));
  } else {
    // int, short and char all arrive promoted to int; hh and h keep their
    // modifier so the C library truncates as printf would.
    if (isSigned) AppendNumber(out, s, va_arg(args, int));
    else AppendNumber(out, s, va_arg(args, unsigned int));
  }
}

}  // namespace

WString FormatWStringV(const char16_t* format, va_list argsIn) {
  WString out;
  if (!format) return out;
  va_list args;
  // Working on a copy leaves the caller's list where it was, so the caller still has to end its
  // own.
  va_copy(args, argsIn);
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      out.push_back(*p);
      continue;
    }
    ++p;
    if (*p == u'%') {
      out.push_back(u'%');
      continue;
    }
    Spec s;
    for (;; ++p) {
      if (*p == u'-') s.left = true;
      else if (*p == u'+') s.plus = true;
      else if (*p == u' ') s.space = true;
      else if (*p == u'#') s.alt = true;
      else if (*p == u'0') s.zero = true;
      else break;
    }
    if (*p == u'*') {
      int w = va_arg(args, int);
      if (w < 0) {
        // As in printf, a negative '*' width means left alignment: -8 acts like "%-8".
        s.left = true;
        w = -w;
      }
      s.width = w;
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') {
        s.width = (s.width < 0 ? 0 : s.width) * 10 + (*p - u'0');
        // Capping after every digit keeps the next multiplication by ten within int, however long
        // the digit run is.
        if (s.width > 100000) s.width = 100000;
        ++p;
      }
    }
    if (*p == u'.') {
      ++p;
      s.precision = 0;
      if (*p == u'*') {
        int pr = va_arg(args, int);
        // A negative '*' precision counts as none given, as in printf.
        s.precision = pr < 0 ? -1 : pr;
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') {
          s.precision = s.precision * 10 + (*p - u'0');
          if (s.precision > 100000) s.precision = 100000;
          ++p;
        }
      }
    }
    int li = 0;
    while ((*p == u'h' || *p == u'l' || *p == u'z' || *p == u'j' || *p == u't') && li < 2) {
      s.length[li++] = static_cast<char>(*p);
      ++p;
    }
    // Leaving the loop here matters: its own ++p would otherwise step past the terminator. The
    // unfinished conversion prints nothing.
    if (!*p) break;  // a lone '%' at the end
    s.conv = static_cast<char>(*p);
    switch (*p) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
        AppendInteger(out, s, args);
        break;
      case u'e': case u'E': case u'f': case u'F': case u'g': case u'G': case u'a': case u'A':
        // A double is what was passed whatever the length letters say, so they are cleared to keep
        // the rebuilt spec in step with the argument.
        s.length[0] = s.length[1] = 0;
        AppendNumber(out, s, va_arg(args, double));
        break;
      case u'c': {
        WString body(1, static_cast<char16_t>(va_arg(args, int)));
        AppendPadded(out, body, s);
        break;
      }
      case u's': {
        const char16_t* text = va_arg(args, const char16_t*);
        // The whole text is copied before the precision cuts it, so it must be NUL-terminated even
        // for "%.3s".
        WString body = text ? WString(text) : WString(u"(null)");
        if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision)) body.resize(s.precision);
        AppendPadded(out, body, s);
        break;
      }
      case u'p': {
        s.length[0] = s.length[1] = 0;
        AppendNumber(out, s, va_arg(args, void*));
        break;
      }
      default:
        // Unknown conversion: keep it as written.
        out.push_back(u'%');
        out.push_back(*p);
        break;
    }
  }
  va_end(args);
  return out;
}

WString FormatWString(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  WString out = FormatWStringV(format, args);
  va_end(args);
  return out;
}

WString Utf8ToWString(std::string_view s) {
  WString out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  // The bounds check comes first, so a sequence cut off by the end of the input fails its test and
  // lands in the invalid branch.
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
      // Bytes C3 A9 give 3 << 6 | 0x29 = U+00E9. Leads C0 and C1 are left out because they could
      // only encode values below 0x80, which must take one byte.
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      // Refuses values that fit in fewer bytes and encoded surrogates, such as ED A0 80 for
      // U+D800. The length stays 3, so the whole sequence becomes one U+FFFD.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    } else {
      // Skip the lead byte and whatever continuation bytes follow it.
      cp = 0xFFFD;
      // For E2 82 41 the length grows to 2, giving one U+FFFD, and the 41 is then read as an
      // ordinary 'A'.
      len = 1;
      while (cont(i + len) && len < 4) ++len;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper ten bits give D83D and
      // lower ten DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string WStringToUtf8(std::u16string_view t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    uint32_t cp = t[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
      // extra ++i skips the low unit, which would otherwise be taken for a lone surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
