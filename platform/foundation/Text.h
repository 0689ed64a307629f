#pragma once
// Text lengths and cuts count UTF-16 code units, as the phone platform does.
#include <string>
#include <string_view>

namespace sys {

// The byte length of the UTF-8 character that starts at utf8[at] (at < size): 1 for a byte that
// starts no well-formed character (a stray continuation, a cut sequence, an overlong form, a
// surrogate or a code point past U+10FFFF).
size_t characterBytes(std::string_view utf8, size_t at);
// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);
// Appends the UTF-8 form of `code`, or of U+FFFD when it is no Unicode scalar value.
void appendUtf8(std::string& out, char32_t code);

// Number of UTF-16 code units of a UTF-8 text (invalid bytes count one each).
size_t textLength(std::string_view utf8);
// The longest prefix of at most `units` UTF-16 code units that never splits a character.
std::string textPrefix(std::string_view utf8, size_t units);
// Replaces the UTF-16 range [location, location + length) with `replacement`; the range is
// clamped to the text and widened to whole characters.
std::string replaceRange(std::string_view utf8, size_t location, size_t length, std::string_view replacement);
// An editable text that keeps its UTF-16 length, so that typing or deleting at its end costs only
// what is typed or deleted, however long the text.
class EditableText {
 public:
  const std::string& text() const { return text_; }
  size_t length() const { return units_; }
  void set(std::string utf8);
  void clear() { set(""); }
  // As replaceRange, in place.
  void replace(size_t location, size_t length, std::string_view replacement);

 private:
  std::string text_;
  size_t units_ = 0;
};

// Appends `text` with every control character escaped, so that no outside text can move a
// terminal's cursor, ring it or start a line of its own: \n \r \t \e, others as \u0007 (C0,
// DEL, C1, and the line and paragraph separators U+2028 and U+2029). With `quoting`, backslash
// and double quote are escaped too.
void appendEscaped(std::string& out, std::string_view text, bool quoting = false);
// Whether the text holds a character that appendEscaped escapes (quoting aside).
bool hasControlCharacter(std::string_view text);
// Whether `url` is an http or https address (scheme in any case) with a host; a port, when
// given, is digits.
bool isWebAddress(std::string_view url);
// Locale-independent Unicode upper-casing.
std::string upperCased(std::string_view utf8);
// Whether the whole text matches the ICU regular expression `pattern`.
bool matchesWhole(std::string_view utf8, std::string_view pattern);

// Percent-encodes every byte (upper-case hex) except ASCII letters, digits, "-._~" and the
// characters of `alsoKeep`.
std::string percentEncode(std::string_view text, std::string_view alsoKeep = "/?");
// Decodes a part of a form body or query: "%XX" (hex digits in either case) becomes that byte and
// "+" a blank; a "%" without two hex digits after it stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace sys
