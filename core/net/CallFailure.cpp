/*
 * Sorts the HTTP client's error texts into failure kinds and gives each kind a readable name.
 * fromTransportError keeps the raw text as the detail and tests fixed prefixes in order.
 * statusInError takes the number out of a trailing parenthesis.
 */
#include "core/net/CallFailure.h"

#include <cstdlib>
#include <string_view>

namespace core {

namespace {

bool errorStartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The status of "Request failed: <reason> (<status>)", or 0.
int statusInError(std::string_view error) {
  // Example: "Request failed: not found (404)" finds the '(' and reads the digits "404". A text
  // that does not end in ')', or has non-digits inside the parentheses, gives 0.
  if (error.empty() || error.back() != ')') return 0;
  auto open = error.rfind('(');
  if (open == std::string_view::npos) return 0;
  std::string digits(error.substr(open + 1, error.size() - open - 2));
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::atoi(digits.c_str());
}

}  // namespace

// The HTTP client describes its failures in fixed texts; this is the one place that reads them.
CallFailure CallFailure::fromTransportError(const std::string& error, std::string text) {
  CallFailure failure;
  failure.text = std::move(text);
  failure.detail = error;
  // The content-type and unreadable-data tests come before the general "Request failed: " test, so
  // those texts count as malformed even when they carry a status. A status of 0 falls through to
  // Transport.
  if (error == "The request timed out.") {
    failure.kind = Kind::TimedOut;
  } else if (errorStartsWith(error, "Request failed: unacceptable content-type") ||
             errorStartsWith(error, "The data couldn't be read")) {
    failure.kind = Kind::MalformedAnswer;
  } else if (int status = errorStartsWith(error, "Request failed: ") ? statusInError(error) : 0) {
    failure.kind = Kind::HttpStatus;
    failure.status = status;
  } else {
    failure.kind = Kind::Transport;
  }
  return failure;
}

const char* kindName(CallFailure::Kind kind) {
  switch (kind) {
    case CallFailure::Kind::NoNetwork:
      return "no network";
    case CallFailure::Kind::Transport:
      return "transport";
    case CallFailure::Kind::TimedOut:
      return "timed out";
    case CallFailure::Kind::HttpStatus:
      return "HTTP status";
    case CallFailure::Kind::EmptyAnswer:
      return "empty answer";
    case CallFailure::Kind::MalformedAnswer:
      return "malformed answer";
  }
  return "unknown";
}

}  // namespace core
