#pragma once
// JSON text conversions. Decoders answer none for no text or a decoding error (and log it).
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace core {

class JsonTool {
 public:
  // The decoded object or list, whichever the text holds; none for anything else.
  static std::optional<Value> dictionaryWithJsonString(const std::optional<std::string>& json);
  static std::optional<Value> arrayWithJsonString(const std::optional<std::string>& json);
  // Top-level fragments (a number, text, true, false, null) allowed.
  static std::optional<Value> toNoArrayOrNSDictionaryWithJsonString(const std::optional<std::string>& json);
  // Pretty-printed JSON text; none unless the value is an object or a list holding no NaN or
  // infinity.
  static std::optional<std::string> dictionaryToJson(const Value& dictionary);
  static std::optional<std::string> arrayToJson(const Value& array);
};

}  // namespace core
