/*
 * Maps the HTTP client's error kinds onto CallFailure kinds, and names each kind for logs.
 */
#include "logic/core/net/CallFailure.h"

#include "platform/net/HttpClient.h"

namespace core {

CallFailure CallFailure::fromHttpError(const sys::HttpError& error, std::string text) {
  CallFailure failure;
  failure.text = std::move(text);
  failure.detail = error.text;
  // NoNetwork and EmptyAnswer never come from this mapping.
  switch (error.kind) {
    case sys::HttpError::Kind::Transport:
    case sys::HttpError::Kind::TooLarge: failure.kind = Kind::Transport; break;
    case sys::HttpError::Kind::TimedOut: failure.kind = Kind::TimedOut; break;
    case sys::HttpError::Kind::HttpStatus:
      failure.kind = Kind::HttpStatus;
      // The status is kept only for this kind; every other failure leaves it 0.
      failure.status = error.status;
      break;
    case sys::HttpError::Kind::Malformed: failure.kind = Kind::MalformedAnswer; break;
  }
  return failure;
}

const char* kindName(CallFailure::Kind kind) {
  switch (kind) {
    case CallFailure::Kind::NoNetwork: return "no network";
    case CallFailure::Kind::Transport: return "transport";
    case CallFailure::Kind::TimedOut: return "timed out";
    case CallFailure::Kind::HttpStatus: return "HTTP status";
    case CallFailure::Kind::EmptyAnswer: return "empty answer";
    case CallFailure::Kind::MalformedAnswer: return "malformed answer";
  }
  // Reached only for a value outside the enumerators.
  return "unknown";
}

}  // namespace core
