#include "platform/foundation/Text.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace sys {

size_t characterBytes(std::string_view s, size_t at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  size_t end = at;
  UChar32 c;
  U8_NEXT(bytes, end, s.size(), c);
  return c < 0 ? 1 : end - at;
}

bool isUtf8(std::string_view s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  for (size_t i = 0; i < s.size();) {
    UChar32 c;
    U8_NEXT(bytes, i, s.size(), c);
    if (c < 0) return false;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t code) {
  uint8_t bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool failed = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, static_cast<UChar32>(code), failed);
  if (failed) return appendUtf8(out, U'\uFFFD');
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

namespace {
// Byte length and UTF-16 width of the character starting at s[i]; a byte that starts no
// well-formed character is one of each.
void charAt(std::string_view s, size_t i, size_t& bytes, size_t& units) {
  bytes = characterBytes(s, i);
  units = bytes == 4 ? 2 : 1;
}

// Byte offset of the first character that starts at or after UTF-16 offset `units`.
size_t byteOffset(std::string_view s, size_t units, bool roundUp) {
  size_t i = 0, u = 0;
  while (i < s.size()) {
    size_t bytes, width;
    charAt(s, i, bytes, width);
    if (u + width > units) {
      if (roundUp && u < units) i += bytes;
      break;
    }
    u += width;
    i += bytes;
  }
  return i;
}

// Byte length and UTF-16 width of the character that ends at s[end], a character boundary. A
// well-formed character found backwards is the one found forwards, since its lead byte is no
// continuation; anything else is a stray byte of its own, as charAt counts it.
void charBefore(std::string_view s, size_t end, size_t& bytes, size_t& units) {
  // No character is longer than the four bytes before it.
  const size_t window = std::min<size_t>(end, U8_MAX_LENGTH);
  const auto* tail = reinterpret_cast<const uint8_t*>(s.data() + end - window);
  int32_t start = static_cast<int32_t>(window);
  UChar32 c;
  U8_PREV(tail, 0, start, c);
  bytes = c < 0 ? 1 : window - static_cast<size_t>(start);
  units = c > 0xFFFF ? 2 : 1;
}

// As byteOffset, counting back from the end of a text of `total` UTF-16 units, so that an offset
// near the end costs only the distance to it.
size_t byteOffsetFromEnd(std::string_view s, size_t total, size_t units, bool roundUp) {
  size_t i = s.size(), u = total;
  while (u > units) {
    size_t bytes, width;
    charBefore(s, i, bytes, width);
    if (u - width < units) return roundUp ? i : i - bytes;
    u -= width;
    i -= bytes;
  }
  return i;
}
}  // namespace

size_t textLength(std::string_view s) {
  size_t i = 0, u = 0;
  while (i < s.size()) {
    size_t bytes, width;
    charAt(s, i, bytes, width);
    i += bytes;
    u += width;
  }
  return u;
}

std::string textPrefix(std::string_view s, size_t units) {
  return std::string(s.substr(0, byteOffset(s, units, false)));
}

std::string replaceRange(std::string_view s, size_t location, size_t length, std::string_view replacement) {
  size_t begin = byteOffset(s, location, false);
  size_t end = byteOffset(s, location + length, true);
  if (end < begin) end = begin;
  std::string out(s.substr(0, begin));
  out += replacement;
  out += s.substr(end);
  return out;
}

void EditableText::set(std::string utf8) {
  text_ = std::move(utf8);
  units_ = textLength(text_);
}

void EditableText::replace(size_t location, size_t length, std::string_view replacement) {
  location = std::min(location, units_);
  length = std::min(length, units_ - location);
  // Offsets are counted from whichever end of the text is nearer.
  const auto offset = [this](size_t units, bool roundUp) {
    return units < units_ - units ? byteOffset(text_, units, roundUp)
                                  : byteOffsetFromEnd(text_, units_, units, roundUp);
  };
  const size_t begin = offset(location, false);
  const size_t end = std::max(begin, offset(location + length, true));
  units_ = units_ - textLength(std::string_view(text_).substr(begin, end - begin)) + textLength(replacement);
  text_.replace(begin, end - begin, replacement);
}

// Root-locale upper-casing maps each ASCII letter on its own, whatever stands around it, so ASCII
// is mapped here and only the runs of other characters go through ICU.
std::string upperCased(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80) ++end;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data() + i, static_cast<int32_t>(end - i)));
    u.toUpper(icu::Locale::getRoot());
    u.toUTF8String(out);
    i = end;
  }
  return out;
}

bool matchesWhole(std::string_view s, std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString p =
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  std::unique_ptr<icu::RegexPattern> re(icu::RegexPattern::compile(p, 0, status));
  if (U_FAILURE(status) || !re) return false;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  std::unique_ptr<icu::RegexMatcher> m(re->matcher(text, status));
  if (U_FAILURE(status) || !m) return false;
  bool ok = m->matches(status);
  return U_SUCCESS(status) && ok;
}

namespace {

void appendUnicodeEscape(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
}

// The length of the control character at `i` (0 when there is none): C0, DEL, C1 (U+0080-U+009F)
// and U+2028, U+2029.
size_t controlAt(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7f) return 1;
  const size_t n = text.size();
  if (c == 0xc2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
      static_cast<unsigned char>(text[i + 1]) <= 0x9f)
    return 2;
  if (c == 0xe2 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9))
    return 3;
  return 0;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text, bool quoting) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t control = controlAt(text, i);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == 0x1b) out += "\\e";
    else if (control == 1) appendUnicodeEscape(out, c);
    else if (control == 2) appendUnicodeEscape(out, static_cast<unsigned char>(text[i + 1]));
    else if (control == 3) appendUnicodeEscape(out, 0x2000u + static_cast<unsigned char>(text[i + 2]) - 0x80u);
    else if (quoting && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
    if (control > 1) i += control - 1;
  }
}

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool isWebAddress(std::string_view url) {
  size_t start = 0;
  if (startsWithNoCase(url, "http://")) start = 7;
  else if (startsWithNoCase(url, "https://")) start = 8;
  else return false;
  std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  const size_t portAt = authority.rfind(':');
  if (portAt != std::string_view::npos && authority.find(']', portAt) == std::string_view::npos) {
    if (authority.substr(portAt + 1).find_first_not_of("0123456789") != std::string_view::npos) return false;
    authority = authority.substr(0, portAt);
  }
  return !authority.empty();
}

bool hasControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (controlAt(text, i) != 0) return true;
  return false;
}

std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || alsoKeep.find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

}  // namespace sys
