#pragma once
// Base64 additions to byte data (standard alphabet, "=" fill): encoding on one line or broken
// into lines, and a lenient decoder that skips what is not base64 and stops at the first "=".
#include <cstddef>
#include <optional>
#include <string>

namespace core {

// The value of a base64 alphabet character (0 to 63), or -1 for any other byte.
int base64Sextet(unsigned char c);

// Empty for no text or a text with characters outside ASCII.
std::string dataWithBase64EncodedString(const std::optional<std::string>& text);
std::string initWithBase64EncodedString(const std::optional<std::string>& text);
std::string base64Encoding(const std::string& data);
// After each group of four characters, a line feed once the line holds `lineLength` or more.
std::string base64EncodingWithLineLength(const std::string& data, std::size_t lineLength);

}  // namespace core
