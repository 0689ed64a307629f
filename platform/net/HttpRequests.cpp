// The requests a client sends: their addresses, bodies and header lines.
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"

namespace sys {

namespace {

// Header values never carry line breaks into the request.
std::string headerSafe(std::string s) {
  // Drops CR, LF and NUL rather than escaping them, so "a\r\nX: b" is sent as "aX: b".
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

// Compares only the model, system version, scale and languages, the Device fields that
// defaultHeaders reads.
bool sameDevice(const Device& a, const Device& b) {
  return a.model == b.model && a.systemVersion == b.systemVersion && a.scale == b.scale &&
         a.preferredLanguages == b.preferredLanguages;
}

// What a request's header lines are made of.
struct HeaderInputs {
  Device device;
  Value shortVersion, version;
  std::string appName, contentType;
  std::map<std::string, std::string> extra;
  bool operator==(const HeaderInputs& o) const {
    return sameDevice(device, o.device) && shortVersion == o.shortVersion && version == o.version &&
           appName == o.appName && contentType == o.contentType && extra == o.extra;
  }
};

// One generator, seeded once from std::random_device, is shared by every thread behind the mutex,
// since concurrent calls into mt19937 would race.
uint32_t random32() {
  static std::mutex m;
  static std::mt19937 gen{std::random_device{}()};
  std::lock_guard<std::mutex> lock(m);
  return static_cast<uint32_t>(gen());
}

// A name or file name inside a multipart header: no quotes or line breaks.
std::string dispositionSafe(const std::string& s) {
  std::string out;
  for (char c : s) {
    // A quote becomes %22 so it cannot close the quoted name early; CR and LF are dropped.
    if (c == '"') out += "%22";
    else if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

namespace http {

// The header lines for a request: the default headers, its content type, the client's own headers
// and an empty Expect (no 100-continue round trip). The last list made is kept, since nearly every
// request sends the same lines.
std::shared_ptr<const HeaderList> headerList(const std::string& contentType,
                                             const std::map<std::string, std::string>& extra) {
  // These are allocated and never freed, so the cached list stays valid for any caller during
  // static destruction.
  static std::mutex mutex;
  static HeaderInputs* lastInputs = new HeaderInputs();
  static auto* last = new std::shared_ptr<const HeaderList>();
  const Bundle& bundle = Bundle::main();
  // The inputs are gathered outside the lock on every call, and the list is rebuilt only when any
  // of them differs from the last call's.
  HeaderInputs inputs{Device::current(),
                      bundle.infoValue("CFBundleShortVersionString"),
                      bundle.infoValue("CFBundleVersion"),
                      bundle.appName(),
                      contentType,
                      extra};
  {
    std::lock_guard<std::mutex> lock(mutex);
    // A hit returns the same HeaderList (and its curl_slist) to every transfer sending these
    // lines; the shared_ptr keeps it alive until the last such transfer ends.
    if (*last && inputs == *lastInputs) return *last;
  }
  // Later assignments win: the content type overrides a default of the same name, and the client's
  // own headers override both.
  std::map<std::string, std::string> headers = HttpClient::defaultHeaders();
  if (!contentType.empty()) headers["Content-Type"] = contentType;
  for (auto& [name, value] : extra) headers[name] = value;
  // An empty value is written as "Name;", libcurl's form for sending a header with no value, so
  // Expect goes out empty and no 100-continue round trip happens.
  headers["Expect"] = "";
  auto list = std::make_shared<HeaderList>();
  for (auto& [name, value] : headers) {
    std::string line = headerSafe(name) + (value.empty() ? ";" : ": " + headerSafe(value));
    list->lines = curl_slist_append(list->lines, line.c_str());
  }
  // Two threads that miss together each build and return their own list; whichever stores last
  // becomes the cached one.
  std::lock_guard<std::mutex> lock(mutex);
  *lastInputs = std::move(inputs);
  *last = list;
  return list;
}

}  // namespace http

// A non-object (null, an array, a number) gives an empty string, so GET adds no query and POST
// sends an empty body.
std::string formEncode(const Value& params) {
  std::string out;
  if (!params.is_object()) return out;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (!out.empty()) out += '&';
    out += percentEncode(it.key());
    out += '=';
    out += percentEncode(textValue(it.value()));
  }
  return out;
}

HttpClient::HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::create() { return std::shared_ptr<HttpClient>(new HttpClient()); }

std::map<std::string, std::string> HttpClient::defaultHeaders() {
  const Device& device = Device::current();
  std::string languages;
  // Weights step down by 0.1 from 1: three languages give "a;q=1, b;q=0.9, c;q=0.8" (%0.1g prints
  // one significant digit). The loop stops after the entry with q=0.5, so at most six languages
  // are sent.
  for (size_t i = 0; i < device.preferredLanguages.size(); ++i) {
    float q = 1.0f - static_cast<float>(i) * 0.1f;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s;q=%0.1g", device.preferredLanguages[i].c_str(), static_cast<double>(q));
    if (!languages.empty()) languages += ", ";
    languages += buf;
    if (q <= 0.5f) break;
  }
  const Bundle& bundle = Bundle::main();
  std::string version = textValue(bundle.infoValue("CFBundleShortVersionString"));
  // Falls back to the build number when there is no short version string.
  if (version.empty()) version = textValue(bundle.infoValue("CFBundleVersion"));
  char agent[1024];
  // Gives "Name/version (model; iOS system; Scale/2.00)"; snprintf cuts anything past 1023
  // characters.
  std::snprintf(agent, sizeof agent, "%s/%s (%s; iOS %s; Scale/%0.2f)", bundle.appName().c_str(), version.c_str(),
                device.model.c_str(), device.systemVersion.c_str(), device.scale);
  return {{"Accept-Language", languages}, {"User-Agent", agent}};
}

void HttpClient::POST(const std::string& url, const Value& params, Success success, Failure failure) {
  start("POST", url, formEncode(params), "application/x-www-form-urlencoded", std::move(success), std::move(failure));
}

void HttpClient::POSTMultipart(const std::string& url, const Value& params, std::vector<FilePart> files,
                               Success success, Failure failure) {
  char boundaryBuf[64];
  // Two 32-bit values as 16 hex digits, for example 42 and 255 give "Boundary+0000002A000000FF".
  std::snprintf(boundaryBuf, sizeof boundaryBuf, "Boundary+%08X%08X", random32(), random32());
  std::string boundary = boundaryBuf;
  std::string body;
  // Each part after the first opens with a CRLF before the delimiter; that CRLF ends the previous
  // part's content, which is appended with no line break of its own.
  auto partStart = [&](bool first) { body += first ? "--" + boundary + "\r\n" : "\r\n--" + boundary + "\r\n"; };
  bool first = true;
  if (params.is_object()) {
    for (auto it = params.begin(); it != params.end(); ++it) {
      partStart(first);
      first = false;
      body += "Content-Disposition: form-data; name=\"" + dispositionSafe(it.key()) + "\"\r\n\r\n";
      body += textValue(it.value());
    }
  }
  for (auto& f : files) {
    partStart(first);
    first = false;
    body += "Content-Disposition: form-data; name=\"" + dispositionSafe(f.name) + "\"; filename=\"" +
            dispositionSafe(f.fileName) + "\"\r\n";
    body += "Content-Type: " + headerSafe(f.contentType) + "\r\n\r\n";
    body += f.bytes;
  }
  // The closing delimiter is written only if some part was; with no fields and no files the body
  // stays empty.
  if (!first) body += "\r\n--" + boundary + "--\r\n";
  start("POST", url, std::move(body), "multipart/form-data; boundary=" + boundary, std::move(success),
        std::move(failure));
}

void HttpClient::GET(const std::string& url, const Value& params, Success success, Failure failure) {
  std::string query = formEncode(params);
  std::string full = url;
  // The query joins with & when the address already has one, so "/list?a=1" with {"b":2} becomes
  // "/list?a=1&b=2".
  if (!query.empty()) full += (url.find('?') == std::string::npos ? "?" : "&") + query;
  start("GET", full, "", "", std::move(success), std::move(failure));
}

void HttpClient::GETData(const std::string& url, DataSuccess success, Failure failure) {
  // An empty success is replaced by a no-op, so start always receives a callable DataSuccess for
  // this call.
  if (!success) success = [](std::string) {};
  start("GET", url, "", "", nullptr, std::move(failure), std::move(success));
}

}  // namespace sys
