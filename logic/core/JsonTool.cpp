/*
 * Turns JSON text into Value and back. Both decoders go through decode, which parses the text and
 * logs and rejects a failed parse. Unless fragments are allowed, decode also rejects any top level
 * other than an object or a list. Both encoders go through encode.
 */
#include "logic/core/JsonTool.h"

#include <cmath>

#include "platform/foundation/Log.h"

namespace core {

namespace {

std::optional<Value> decode(const std::optional<std::string>& json, bool fragments) {
  if (!json) return std::nullopt;
  Value value = sys::parseValue(*json);
  // is_discarded marks text that did not parse.
  if (value.is_discarded()) {
    sys::log("json解析失败：" + std::string("not valid JSON"));
    return std::nullopt;
  }
  if (!fragments && !value.is_object() && !value.is_array()) {
    sys::log("json解析失败：" + std::string("JSON text did not start with array or object"));
    return std::nullopt;
  }
  return value;
}

// JSON has no NaN or infinity; a value holding one has no text.
bool holdsNonFinite(const Value& value) {
  if (value.is_number_float()) return !std::isfinite(value.get<double>());
  if (!value.is_structured()) return false;
  for (const auto& member : value)
    if (holdsNonFinite(member)) return true;
  return false;
}

std::optional<std::string> encode(const Value& value) {
  if (!value.is_object() && !value.is_array()) return std::nullopt;
  if (holdsNonFinite(value)) return std::nullopt;
  // The text is indented by two spaces, characters outside ASCII are written as they are, and
  // invalid UTF-8 is replaced rather than thrown on.
  return value.dump(2, ' ', false, Value::error_handler_t::replace);
}

}  // namespace

std::optional<Value> JsonTool::dictionaryWithJsonString(const std::optional<std::string>& json) {
  // This takes a list as well as an object; arrayWithJsonString is the same call.
  return decode(json, false);
}

std::optional<Value> JsonTool::arrayWithJsonString(const std::optional<std::string>& json) {
  return decode(json, false);
}

std::optional<Value> JsonTool::toNoArrayOrNSDictionaryWithJsonString(const std::optional<std::string>& json) {
  return decode(json, true);
}

std::optional<std::string> JsonTool::dictionaryToJson(const Value& dictionary) { return encode(dictionary); }

std::optional<std::string> JsonTool::arrayToJson(const Value& array) { return encode(array); }

}  // namespace core
