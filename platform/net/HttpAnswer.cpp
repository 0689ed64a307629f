/*
 * Turns a finished libcurl transfer into an Outcome, and later decodes its body. judge() checks in
 * a fixed order (a redirect away, an over-cap body, a curl error, the status, the content type)
 * and only then keeps the body, marking it for decode(). The texts here are the ones callers are
 * shown in an HttpError.
 */
#include "platform/net/HttpAnswer.h"

#include <unordered_map>

#include "platform/foundation/Text.h"
#include "platform/net/HttpTransfer.h"

namespace sys::http {

namespace {

constexpr const char* kTimedOut = "The request timed out.";
constexpr const char* kRedirectedAway = "The server redirected the request to another server.";
constexpr const char* kTooLarge = "The answer is larger than the client accepts.";
constexpr const char* kNotReadable = "The data couldn't be read because it isn't in the correct format.";

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  // A string of only spaces and tabs gives npos and an empty result; "  ab\t" gives b 2 and e 3,
  // so "ab".
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string statusText(long status) {
  static const std::unordered_map<long, const char*> names = {
      {400, "bad request"},
      {401, "unauthorized"},
      {402, "payment required"},
      {403, "forbidden"},
      {404, "not found"},
      {405, "method not allowed"},
      {406, "unacceptable"},
      {408, "request timed out"},
      {409, "conflict"},
      {410, "no longer exists"},
      {413, "request too large"},
      {414, "requested URL too long"},
      {415, "unsupported media type"},
      {429, "too many requests"},
      {500, "internal server error"},
      {501, "unimplemented"},
      {502, "bad gateway"},
      {503, "service unavailable"},
      {504, "gateway timed out"},
      {505, "HTTP version not supported"},
      {204, "no data"},
      {301, "moved permanently"},
      {302, "found"},
      {304, "not modified"},
  };
  // Listed codes get their own name; any other falls into its hundreds class, so 418 gives "client
  // error" and 199 "informational".
  auto it = names.find(status);
  if (it != names.end()) return it->second;
  if (status >= 500) return "server error";
  if (status >= 400) return "client error";
  if (status >= 300) return "redirected";
  if (status >= 200) return "success";
  return "informational";
}

std::string curlErrorText(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return "Could not connect to the server.";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "A server with the specified hostname could not be found.";
    case CURLE_OPERATION_TIMEDOUT: return kTimedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return "The network connection was lost.";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "unsupported URL";
    case CURLE_TOO_MANY_REDIRECTS: return "too many HTTP redirects";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    // Codes not listed above carry libcurl's own text in parentheses.
    default: return std::string("The operation couldn't be completed. (") + curl_easy_strerror(code) + ")";
  }
}

}  // namespace

Outcome judge(Transfer& t, CURLcode result) {
  Outcome o;
  if (t.redirectedAway) {
    o.error = {HttpError::Kind::Transport, 0, kRedirectedAway};
    return o;
  }
  // Checked before the curl result, because a refused chunk makes libcurl fail with a write error;
  // that failure is then reported as too large rather than as transport.
  if (t.answer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    o.error = {HttpError::Kind::TooLarge, 0, kTooLarge};
    return o;
  }
  if (result != CURLE_OK) {
    o.error = {result == CURLE_OPERATION_TIMEDOUT ? HttpError::Kind::TimedOut : HttpError::Kind::Transport, 0,
               curlErrorText(result)};
    return o;
  }
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  // Any status outside 2xx fails, and a nonzero requiredStatus narrows success to one code: with
  // requiredStatus 201, a 200 answer fails as "Request failed: success (200)".
  if (status < 200 || status > 299 || (t.requiredStatus != 0 && status != t.requiredStatus)) {
    o.error = {HttpError::Kind::HttpStatus, static_cast<int>(status),
               "Request failed: " + statusText(status) + " (" + std::to_string(status) + ")"};
    return o;
  }
  const char* ct = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &ct);
  // Keeps only the media type, lowercased, so "Application/JSON; charset=utf-8" becomes
  // "application/json".
  std::string mime = ct ? lowerCased(trimmed(std::string(ct).substr(0, std::string(ct).find(';')))) : "";
  const std::string& response = t.answer.bytes;
  // A body of a single space counts as empty, just as no body does.
  bool emptyBody = response.empty() || response == " ";
  // An empty acceptable set allows any type. An answer with neither body nor type passes, but an
  // empty body that has a type must still match.
  if (!t.acceptable->empty() && !(mime.empty() && response.empty()) && !t.acceptable->count(mime)) {
    o.error = {HttpError::Kind::Malformed, 0,
               "Request failed: unacceptable content-type: " + (mime.empty() ? std::string("(none)") : mime)};
    return o;
  }
  o.ok = true;
  if (t.data) {
    o.data = true;
    o.body = std::move(t.answer.bytes);
    return o;
  }
  if (!t.raw && emptyBody) return o;
  o.decode = true;
  o.raw = t.raw;
  o.body = std::move(t.answer.bytes);
  return o;
}

void decode(Outcome& o) {
  o.decode = false;
  std::string body = std::move(o.body);
  if (o.raw) {
    // Raw answers become a string value only when the bytes are valid UTF-8; otherwise the answer
    // is a default Value.
    o.answer = sys::isUtf8(body) ? Value(std::move(body)) : Value();
    return;
  }
  ParseError why = ParseError::None;
  o.answer = parseValue(body, &why);
  // Only a syntax error turns the success into a Malformed failure; other parse results keep ok
  // and whatever parseValue returned.
  if (why == ParseError::Syntax) {
    o.ok = false;
    o.answer = nullptr;
    o.error = {HttpError::Kind::Malformed, 0, kNotReadable};
  }
}

HttpError timedOut() { return {HttpError::Kind::TimedOut, 0, kTimedOut}; }

}  // namespace sys::http
