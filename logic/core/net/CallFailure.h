#pragma once
// A failed call as a value: what went wrong, the HTTP status where there was one, and the text
// the user was shown. Callers decide on the kind, never on the text.
#include <string>

namespace sys {
struct HttpError;
}

namespace core {

struct CallFailure {
  enum class Kind {
    NoNetwork,        // the pre-check found no network; nothing was sent
    Transport,        // no answer: the connection failed or was lost
    TimedOut,         // no answer within the time-out
    HttpStatus,       // an answer with a status outside 2xx
    EmptyAnswer,      // an empty body, or JSON that is not an object: no envelope to read
    MalformedAnswer,  // a body that is not JSON of an accepted content type
  };

  Kind kind = Kind::Transport;
  int status = 0;      // the HTTP status of an HttpStatus failure, else 0
  std::string text;    // the toast the user saw
  std::string detail;  // the transport's own description, for logs

  // The failure the HTTP client reported, shown as `text` (an answer over the size cap counts as
  // a transport failure: nothing usable arrived).
  static CallFailure fromHttpError(const sys::HttpError& error, std::string text);
};

const char* kindName(CallFailure::Kind kind);

}  // namespace core
