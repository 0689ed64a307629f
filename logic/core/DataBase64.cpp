/*
 * Converts between bytes and standard base64. The encoder packs three bytes into four alphabet
 * characters and fills a short last group with "=". The decoder maps characters back through
 * base64Sextet, four characters making three bytes.
 */
#include "logic/core/DataBase64.h"

namespace core {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

int base64Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string dataWithBase64EncodedString(const std::optional<std::string>& text) {
  if (!text) return {};
  // The whole text is checked first, so any byte of 128 or more empties the result instead of
  // being skipped.
  for (unsigned char c : *text) {
    if (c >= 128) return {};
  }
  std::string out;
  unsigned group = 0;
  int count = 0;
  for (unsigned char c : *text) {
    if (c == '=') break;
    const int v = base64Sextet(c);
    if (v < 0) continue;
    group = (group << 6) | static_cast<unsigned>(v);
    if (++count == 4) {
      out += static_cast<char>(group >> 16);
      out += static_cast<char>(group >> 8);
      out += static_cast<char>(group);
      group = 0;
      count = 0;
    }
  }
  // A partial group: one byte for one or two characters, two bytes for three.
  if (count == 1 || count == 2) {
    // The sextets are shifted up to a full 24-bit group: two characters hold 12 bits, shifted by
    // 12, and the top byte is kept.
    group <<= 6 * (4 - count);
    out += static_cast<char>(group >> 16);
  } else if (count == 3) {
    group <<= 6;
    out += static_cast<char>(group >> 16);
    out += static_cast<char>(group >> 8);
  }
  return out;
}

std::string initWithBase64EncodedString(const std::optional<std::string>& text) {
  return dataWithBase64EncodedString(text);
}

std::string base64Encoding(const std::string& data) { return base64EncodingWithLineLength(data, 0); }

std::string base64EncodingWithLineLength(const std::string& data, std::size_t lineLength) {
  std::string out;
  std::size_t onLine = 0;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // Missing bytes read as zero, so a single last byte gives two characters followed by "==".
      group = (group << 8) | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
    }
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
    onLine += 4;
    // The check runs after each four characters, so a lineLength of 10 breaks after 12 characters,
    // not 10.
    if (lineLength > 0 && onLine >= lineLength) {
      out += '\n';
      onLine = 0;
    }
  }
  return out;
}

}  // namespace core
