/*
 * Tests sys::HttpClient against real loopback httplib servers, with the main RunLoop running on a
 * virtual clock so that time-outs follow loop.advance() and not wall time. TestServer wraps an
 * httplib::Server served by nettest::Loopback; its handlers store the last request and any
 * multipart parts under its public mutex. holdUntilReleased, waitForHeld and release let a handler
 * stall while the test thread checks client state. Each test makes a fresh client, passes
 * callbacks that fill a Result by reference, and runs the loop until idle before it checks the
 * Result. ConnectionCounter is a raw listening socket that counts connections, so a test can show
 * that a redirect never reached another port.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpClient.h"
#include "tests/net/Loopback.h"

namespace {

// The content types every test client accepts; text/xml is absent, which is why the /xml case
// below fails as unacceptable.
const std::set<std::string> kAnswerTypes = {"application/json", "text/json", "text/javascript", "text/plain",
                                            "text/html"};

// A loopback server in its own thread; handlers record what arrived.
class TestServer {
 public:
  TestServer() {
    // Applied by httplib to each socket it creates: SO_REUSEADDR and TCP_NODELAY.
    server_.set_socket_options([](socket_t sock) {
      int one = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    });
    // Allows up to 1000 requests on one kept-alive connection, so a loop of calls is not cut off
    // by the server's per-connection request count.
    server_.set_keep_alive_max_count(1000);
  }
  ~TestServer() { stop(); }

  httplib::Server& http() { return server_; }

  // Binds an ephemeral port and starts serving; url() dereferences serving_, so it may be called
  // only between start() and stop().
  void start() { serving_.emplace(server_); }
  // Releases held handlers first, so none is still blocked when the Loopback stops the server and
  // joins its thread. It also closes the client's idle connections, so no pooled connection
  // outlives this server.
  void stop() {
    release();
    sys::HttpClient::closeIdleConnections();
    serving_.reset();
  }
  std::string url(const std::string& path) const { return serving_->url(path); }

  // Handlers that must not answer wait here until release().
  void holdUntilReleased() {
    // held_ is raised before waiting so that waitForHeld can see that the handler has arrived.
    std::unique_lock<std::mutex> lock(mutex_);
    ++held_;
    cv_.notify_all();
    // released_ is never set back to false, so once release() has run, every later hold returns at
    // once.
    cv_.wait(lock, [&] { return released_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }
  // Returns false if fewer than `count` handlers are holding after five seconds.
  bool waitForHeld(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return held_ >= count; });
  }

  // Set by the /echo and /query handlers and read through lastRequest(), which dereferences it; a
  // test calls that only after one of those handlers has run.
  std::optional<httplib::Request> last;
  std::vector<httplib::MultipartFormData> parts;
  // Public so that the fixture's handlers and the tests can lock it around last and parts.
  std::mutex mutex_;

 private:
  httplib::Server server_;
  std::optional<nettest::Loopback> serving_;
  std::condition_variable cv_;
  bool released_ = false;
  int held_ = 0;
};

// Filled by the onSuccess and onFailure callbacks. `thread` records which thread ran the callback,
// and tests compare it with their own thread. `kind` stays empty unless a failure arrived.
struct Result {
  int successes = 0;
  int failures = 0;
  Value answer;
  std::string error;
  std::optional<sys::HttpError::Kind> kind;
  int status = 0;
  std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A VirtualClock makes loop.advance() the only source of time for client time-outs.
    loop.reset(std::make_shared<sys::VirtualClock>());
    // Resetting the bundle and device makes the default User-Agent "shopclient/1.0 (iPhone; iOS
    // 9.3; Scale/2.00)" and the default Accept-Language "zh-Hans;q=1, en;q=0.9", which several
    // tests expect.
    sys::Bundle::main().resetToDefaults();
    sys::Device::current() = sys::Device();
    // Reads the body itself; a multipart body is kept as its parts, in the order they came.
    server.http().Post(R"(/echo.*)", [this](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
      std::string body;
      std::vector<httplib::MultipartFormData> parts;
      if (req.is_multipart_form_data()) {
        // The first callback opens a part for each part header, and the second appends that part's
        // data to the last part opened. This relies on each header arriving before its data.
        reader(
            [&parts](const httplib::MultipartFormData& part) {
              parts.push_back(part);
              return true;
            },
            [&parts](const char* data, size_t length) {
              parts.back().content.append(data, length);
              return true;
            });
      } else {
        reader([&body](const char* data, size_t length) {
          body.append(data, length);
          return true;
        });
      }
      {
        // A handler that takes a ContentReader does not get req.body filled in, so the body read
        // above is written into the stored copy.
        std::lock_guard<std::mutex> lock(server.mutex_);
        server.last = req;
        server.last->body = body;
        server.parts = parts;
      }
      res.set_content(R"({"code":1,"msg":"ok"})", "application/json");
    });
    // Answers with text/json, which is in kAnswerTypes, so a GET to it succeeds.
    server.http().Get("/query", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(server.mutex_);
        server.last = req;
      }
      res.set_content(R"({"code":1})", "text/json");
    });
    server.start();
  }
  void TearDown() override { server.stop(); }

  // Each call gets a new client. The 8-second default is what TimesOutOnTheRunLoopClock steps up
  // to, in 7.9 s and then 0.1 s.
  std::shared_ptr<sys::HttpClient> client(double timeout = 8.0) {
    auto c = sys::HttpClient::create();
    c->setTimeout(timeout);
    c->setAcceptableContentTypes(kAnswerTypes);
    return c;
  }
  sys::HttpClient::Success onSuccess(Result& r) {
    // Captures r by reference, so r must outlive the call; each test runs the loop until the call
    // has ended before r goes out of scope.
    return [&r](const Value& v) {
      ++r.successes;
      r.answer = v;
      r.thread = std::this_thread::get_id();
    };
  }
  sys::HttpClient::Failure onFailure(Result& r) {
    // Keeps the error's text, kind and status. The status stays 0 unless the error carries one;
    // for example, 500 for an HTTP status failure.
    return [&r](const sys::HttpError& e) {
      ++r.failures;
      r.error = e.text;
      r.kind = e.kind;
      r.status = e.status;
      r.thread = std::this_thread::get_id();
    };
  }
  // A call that follows only its own origin's redirects, a POST of a password or a plain GET, run
  // until it ends.
  Result sameOriginCall(const std::string& url, bool post) {
    auto client = this->client();
    client->setSameOriginRedirects(true);
    Result r;
    if (post) client->POST(url, Value{{"pwd", "secret"}}, onSuccess(r), onFailure(r));
    else client->GET(url, Value::object(), onSuccess(r), onFailure(r));
    // EXPECT rather than ASSERT, because this helper returns a value and an ASSERT macro cannot
    // return from it.
    EXPECT_TRUE(loop.runUntilIdle(5));
    client.reset();
    return r;
  }
  httplib::Request lastRequest() {
    // Returns a copy under the lock, so the caller does not keep reading the shared optional while
    // a handler may be replacing it.
    std::lock_guard<std::mutex> lock(server.mutex_);
    return *server.last;
  }

  // The single main loop. SetUp resets it, so state set by one test does not carry into the next.
  sys::RunLoop& loop = sys::RunLoop::main();
  TestServer server;
};

TEST(PercentEncodeTest, KeepsOnlyUnreservedBytesAndTheQueryMarks) {
  // Unreserved characters, together with '/' and '?', pass unchanged. Every other byte becomes '%'
  // plus two uppercase hex digits, so the three UTF-8 bytes of "王" give %E7%8E%8B.
  EXPECT_EQ(sys::percentEncode("AZaz09-._~/?"), "AZaz09-._~/?");
  EXPECT_EQ(sys::percentEncode(" &=+%#!*'()"), "%20%26%3D%2B%25%23%21%2A%27%28%29");
  EXPECT_EQ(sys::percentEncode("王"), "%E7%8E%8B");
  // Keys are sorted by byte value: "Z" (0x5A) comes before "_a" (0x5F), which comes before
  // lowercase keys, and "page" comes before "page_num" as its prefix. Numbers are written bare,
  // and an empty value leaves "Z=".
  EXPECT_EQ(sys::formEncode(Value::parse(R"({"page_num":"20","page":1,"Z":"","_a":"x y"})")),
            "Z=&_a=x%20y&page=1&page_num=20");
  EXPECT_EQ(sys::formEncode(nullptr), "");
}

TEST_F(HttpClientTest, PostsTheFormBodyWithDefaultHeadersAndAnswersOnTheMainThread) {
  Result r;
  Value params = {{"name", "王 小&二=+%"}, {"goods_num", 5}, {"Z", "a/b?c"}, {"_a", "~"}};
  client()->POST(server.url("/echo/app/cart/add"), params, onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());

  EXPECT_EQ(r.successes, 1);
  EXPECT_EQ(r.answer, Value::parse(R"({"code":1,"msg":"ok"})"));
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  auto req = lastRequest();
  // Keys are in sorted order. In the values, '/', '?' and '~' stay as they are, while space, '&',
  // '=', '+', '%' and the UTF-8 bytes of the Chinese characters are escaped.
  EXPECT_EQ(req.body, "Z=a/b?c&_a=~&goods_num=5&name=%E7%8E%8B%20%E5%B0%8F%26%E4%BA%8C%3D%2B%25");
  EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(req.get_header_value("Accept-Language"), "zh-Hans;q=1, en;q=0.9");
  EXPECT_EQ(req.get_header_value("User-Agent"), "shopclient/1.0 (iPhone; iOS 9.3; Scale/2.00)");
  // The finished call no longer counts as in flight once its callback has run.
  EXPECT_EQ(sys::HttpClient::inFlight(), 0);
  // The answer cancelled the time-out: nothing is left on the loop.
  EXPECT_FALSE(loop.hasPendingWork());
}

TEST_F(HttpClientTest, DefaultHeadersFollowBundleAndDevice) {
  // With no short version string, the User-Agent falls back to CFBundleVersion, 2.3.4.
  sys::Bundle::main().setInfoValue("CFBundleShortVersionString", nullptr);
  sys::Bundle::main().setInfoValue("CFBundleVersion", "2.3.4");
  auto& device = sys::Device::current();
  device.model = "iPhone";
  device.systemVersion = "10.0";
  device.scale = 3.0;
  // Seven languages are given, but only six are sent: q falls by 0.1 from 1 to 0.5, and "es" is
  // dropped.
  device.preferredLanguages = {"zh-Hans", "en", "fr", "de", "ja", "ko", "es"};
  auto headers = sys::HttpClient::defaultHeaders();
  EXPECT_EQ(headers["User-Agent"], "shopclient/2.3.4 (iPhone; iOS 10.0; Scale/3.00)");
  EXPECT_EQ(headers["Accept-Language"], "zh-Hans;q=1, en;q=0.9, fr;q=0.8, de;q=0.7, ja;q=0.6, ko;q=0.5");
}

// Each request sends the headers as they stand when it starts: a change of device, bundle or the
// client's own headers shows in the next request.
TEST_F(HttpClientTest, RequestsSendTheHeadersOfTheirMoment) {
  // Sends an empty POST, waits for its answer and returns what the server received.
  auto send = [&](const std::shared_ptr<sys::HttpClient>& http) {
    Result r;
    http->POST(server.url("/echo/x"), Value::object(), onSuccess(r), onFailure(r));
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(r.successes, 1);
    return lastRequest();
  };
  EXPECT_EQ(send(client()).get_header_value("User-Agent"), "shopclient/1.0 (iPhone; iOS 9.3; Scale/2.00)");
  sys::Device::current().systemVersion = "10.1";
  EXPECT_EQ(send(client()).get_header_value("User-Agent"), "shopclient/1.0 (iPhone; iOS 10.1; Scale/2.00)");
  sys::Device::current().preferredLanguages = {"en"};
  sys::Bundle::main().setInfoValue("CFBundleShortVersionString", "2.0");
  auto req = send(client());
  EXPECT_EQ(req.get_header_value("User-Agent"), "shopclient/2.0 (iPhone; iOS 10.1; Scale/2.00)");
  EXPECT_EQ(req.get_header_value("Accept-Language"), "en;q=1");
  // A header set on one client does not reach clients created later; the last line checks that.
  auto own = client();
  own->setHeader("Content-Type", "application/json;charset=utf-8");
  EXPECT_EQ(send(own).get_header_value("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(send(client()).get_header_value("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, MultipartSendsFieldsFirstThenTheFile) {
  Result r;
  // The explicit length 12 keeps the NUL byte. The CRLF and "--x" inside the bytes look like
  // multipart framing, so the server must split the body by the real boundary.
  std::string jpeg("\xFF\xD8\xFF\xE0\0\r\n--x\xFF\xD9", 12);
  client(0)->POSTMultipart(server.url("/echo/upload"), {{"user_id", "7"}, {"mk", "abc"}, {"token", "t"}},
                           {sys::FilePart{"img", ".png", "image/jpeg", jpeg}}, onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());
  ASSERT_EQ(r.successes, 1) << r.error;

  auto req = lastRequest();
  std::smatch m;
  std::string contentType = req.get_header_value("Content-Type");
  // The boundary is "Boundary+" followed by 16 uppercase hex digits; the capture only proves that
  // it matched.
  ASSERT_TRUE(std::regex_match(contentType, m, std::regex("multipart/form-data; boundary=(Boundary\\+[0-9A-F]{16})")))
      << contentType;
  std::vector<std::vector<std::string>> seen;
  {
    std::lock_guard<std::mutex> lock(server.mutex_);
    for (auto& p : server.parts) seen.push_back({p.name, p.filename, p.content_type, p.content});
  }
  // The fields arrive sorted by name (mk, token, user_id), not in the order given, and come before
  // the file. A plain field has no file name or content type.
  std::vector<std::vector<std::string>> expected = {{"mk", "", "", "abc"},
                                                    {"token", "", "", "t"},
                                                    {"user_id", "", "", "7"},
                                                    {"img", ".png", "image/jpeg", jpeg}};
  EXPECT_EQ(seen, expected);
}

TEST_F(HttpClientTest, GetSendsTheParametersAsTheQuery) {
  Result r;
  auto c = client();
  c->setHeader("Content-Type", "application/json;charset=utf-8");
  // Parameters go into the query, sorted and percent-encoded (a space becomes %20). The
  // Content-Type header set on the client is still sent on the GET.
  c->GET(server.url("/query"), {{"b", "x y"}, {"a", "1"}}, onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());
  EXPECT_EQ(r.successes, 1);
  auto req = lastRequest();
  EXPECT_EQ(req.target, "/query?a=1&b=x%20y");
  EXPECT_EQ(req.get_header_value("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(HttpClientTest, AnswersAreJudgedByStatusContentTypeAndBody) {
  struct Case {
    const char* path;
    int status;
    const char* contentType;
    const char* body;
    bool succeeds;
    Value answer;
    const char* error;
    std::optional<sys::HttpError::Kind> kind;
    int errorStatus;
  };
  using Kind = sys::HttpError::Kind;
  // The content type is matched without regard to case or parameters ("text/html; charset=UTF-8",
  // "Application/JSON"). An empty body succeeds with null. Status failures carry their code, with
  // the text depending on the code: "internal server error" for 500, "not found" for 404, and
  // "client error" for 418. Failures from the content type or from parsing carry status 0.
  const std::vector<Case> cases = {
      {"/ok-html", 200, "text/html; charset=UTF-8", R"({"code":1})", true, Value{{"code", 1}}, "", {}, 0},
      {"/ok-upper", 200, "Application/JSON", R"({"code":"1"})", true, Value{{"code", "1"}}, "", {}, 0},
      {"/ok-list", 200, "text/plain", "[1,2]", true, Value::parse("[1,2]"), "", {}, 0},
      {"/empty", 200, "application/json", "", true, nullptr, "", {}, 0},
      {"/server-error", 500, "application/json", R"({"code":1})", false, nullptr,
       "Request failed: internal server error (500)", Kind::HttpStatus, 500},
      {"/missing", 404, "text/html", "<p>no</p>", false, nullptr, "Request failed: not found (404)", Kind::HttpStatus,
       404},
      {"/teapot", 418, "text/plain", "(418)", false, nullptr, "Request failed: client error (418)", Kind::HttpStatus,
       418},
      {"/xml", 200, "text/xml", "<a/>", false, nullptr, "Request failed: unacceptable content-type: text/xml",
       Kind::Malformed, 0},
      {"/broken", 200, "application/json", R"({"code":1,)", false, nullptr,
       "The data couldn't be read because it isn't in the correct format.", Kind::Malformed, 0},
  };
  for (auto& c : cases) {
    // The handler holds a reference into `cases`, which lives until the end of the test.
    server.http().Post(c.path, [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, c.contentType);
    });
  }
  // One after the other: the server's short listen backlog would delay a burst of connects.
  for (auto& c : cases) {
    Result r;
    client()->POST(server.url(c.path), Value::object(), onSuccess(r), onFailure(r));
    // ASSERT stops the loop at the first case that does not end, rather than letting later cases
    // run on leftover work.
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(r.successes, c.succeeds ? 1 : 0) << c.path;
    EXPECT_EQ(r.failures, c.succeeds ? 0 : 1) << c.path;
    EXPECT_EQ(r.answer, c.answer) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_EQ(r.kind, c.kind) << c.path;
    EXPECT_EQ(r.status, c.errorStatus) << c.path;
  }
}

TEST_F(HttpClientTest, RawModeHandsOverTheBodyText) {
  Result r;
  auto c = client();
  c->setRawResponse(true);
  c->POST(server.url("/echo"), Value::object(), onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());
  // In raw mode, the success value is the body text as a string, not the parsed object.
  EXPECT_EQ(r.answer, R"({"code":1,"msg":"ok"})");
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
  // Starting and then stopping a server gives a URL whose port has nothing listening, so the
  // connect is refused.
  TestServer closed;
  closed.start();
  std::string url = closed.url("/x");
  closed.stop();
  Result r;
  client()->POST(url, Value::object(), onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(r.error, "Could not connect to the server.");
  EXPECT_EQ(r.kind, sys::HttpError::Kind::Transport);
}

TEST_F(HttpClientTest, TimesOutOnTheRunLoopClock) {
  server.http().Post("/hang", [this](const httplib::Request&, httplib::Response& res) {
    server.holdUntilReleased();
    res.set_content(R"({"code":1})", "application/json");
  });
  Result r;
  client()->POST(server.url("/hang"), Value::object(), onSuccess(r), onFailure(r));
  // Waiting until the handler holds makes sure the request has arrived, so only the loop clock can
  // end the call.
  ASSERT_TRUE(server.waitForHeld(1));
  // With the 8-second time-out, 7.9 s is not yet enough; the next 0.1 s reaches 8.0 s and fails
  // the call.
  loop.advance(7.9);
  EXPECT_EQ(r.failures, 0);
  loop.advance(0.1);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(r.error, "The request timed out.");
  EXPECT_EQ(r.kind, sys::HttpError::Kind::TimedOut);
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  EXPECT_EQ(sys::HttpClient::inFlight(), 0);
  // The cancelled transfer leaves no outside work behind, and a late answer is dropped.
  EXPECT_TRUE(loop.runUntilIdle(5));
  // The handler now answers, but the call has already failed, so neither the answer nor 60 more
  // seconds of clock time produce a second callback.
  server.release();
  loop.advance(60);
  EXPECT_TRUE(loop.runUntilIdle(5));
  EXPECT_EQ(r.successes, 0);
  EXPECT_EQ(r.failures, 1);
}

// Two loopback servers on two ports: a redirect to the other one is followed only when redirects
// may leave the call's origin, and then a 307 or 308 re-sends the whole form there.
TEST_F(HttpClientTest, SameOriginRedirectsNeverReachAnotherServer) {
  TestServer other;
  std::atomic<int> reachedOther{0};
  std::string otherForm;
  // Builds a handler that counts hits and, when `form` is given, stores the request body; only the
  // other server's POST landing keeps the form.
  auto landing = [](std::atomic<int>* hits, std::string* form) {
    return [hits, form](const httplib::Request& req, httplib::Response& res) {
      ++*hits;
      if (form) *form = req.body;
      res.set_content(R"({"code":1,"where":"landed"})", "application/json");
    };
  };
  std::atomic<int> reachedHere{0};
  other.http().Get("/landing", landing(&reachedOther, nullptr));
  other.http().Post("/landing", landing(&reachedOther, &otherForm));
  other.start();
  server.http().Get("/landing", landing(&reachedHere, nullptr));
  server.http().Post("/landing", landing(&reachedHere, nullptr));
  std::string target;
  int status = 0;
  // Answers every /moved POST with the current `status` and a Location of `target`, both set per
  // case below.
  server.http().Post("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_header("Location", target);
  });
  struct Case {
    bool sameOrigin;
    bool toOther;
    bool followed;
  };
  // The three cases are: same origin only, to this server (followed); same origin only, to the
  // other server (refused); anywhere, to the other server (followed).
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, true, true}};
  for (int code : {301, 302, 303, 307, 308}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(code) + (c.sameOrigin ? " same origin only" : " anywhere") +
                   (c.toOther ? ", to the other server" : ", to this server"));
      status = code;
      // A relative Location resolves to this server's /landing.
      target = c.toOther ? other.url("/landing") : "/landing";
      reachedOther = 0;
      reachedHere = 0;
      otherForm.clear();
      auto client = this->client();
      client->setSameOriginRedirects(c.sameOrigin);
      Result r;
      client->POST(server.url("/moved"), Value{{"token", "t1"}, {"pwd", "secret"}}, onSuccess(r), onFailure(r));
      ASSERT_TRUE(loop.runUntilIdle(5));
      if (c.followed) {
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.answer["where"], "landed");
        EXPECT_EQ(reachedOther.load(), c.toOther ? 1 : 0);
        EXPECT_EQ(reachedHere.load(), c.toOther ? 0 : 1);
      } else {
        EXPECT_EQ(r.failures, 1);
        EXPECT_EQ(r.kind, sys::HttpError::Kind::Transport);
        EXPECT_EQ(r.error, "The server redirected the request to another server.");
        EXPECT_EQ(reachedOther.load(), 0);
      }
      // Only 307 and 308 keep the method and body. The form is re-sent with its keys sorted, so
      // pwd comes before token.
      if (c.followed && c.toOther && (code == 307 || code == 308)) {
        EXPECT_EQ(otherForm, "pwd=secret&token=t1");
      }
    }
  }
  other.stop();
}

// A loopback port that only counts the connections made to it, closing each at once.
class ConnectionCounter {
 public:
  ConnectionCounter() {
    // The listener is non-blocking, so acceptWaiting's loop ends when no connection is pending
    // instead of blocking.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    // Binding port 0 picks an ephemeral port; getsockname then reads back which port was chosen.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), length) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(addr.sin_port);
    // The eventfd wakes run() from its indefinite poll when the destructor writes to it.
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
  }
  ~ConnectionCounter() {
    uint64_t one = 1;
    // The thread is joined before the descriptors are closed, so run() never polls a closed
    // descriptor.
    if (::write(stop_, &one, sizeof one) != sizeof one) ADD_FAILURE() << "the counter does not stop";
    thread_.join();
    ::close(stop_);
    ::close(listener_);
  }
  ConnectionCounter(const ConnectionCounter&) = delete;
  ConnectionCounter& operator=(const ConnectionCounter&) = delete;

  // The scheme is only text: an https URL still reaches this plain TCP port, and any connection to
  // it is counted.
  std::string url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Connections made so far, including those the kernel has completed but not yet handed over.
  int connections() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Accepting here also counts connections that the run thread has not yet picked up, so a count
    // taken right after a call is complete.
    acceptWaiting();
    return accepted_;
  }

 private:
  void acceptWaiting() {
    // Accepts until accept4 fails, which on this non-blocking socket means that no connection is
    // waiting. Each connection is counted and closed at once.
    for (int c; (c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      ++accepted_;
      ::close(c);
    }
  }
  void run() {
    for (;;) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
      // Waits without a time-out for a connection or for the stop signal.
      int ready = ::poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      // Any poll error other than EINTR, or a readable eventfd, ends the thread.
      if (ready < 0 || (fds[1].revents & POLLIN)) return;
      // Shares the mutex with connections(), so the two never accept at the same time and
      // accepted_ is updated by one thread at a time.
      std::lock_guard<std::mutex> lock(mutex_);
      acceptWaiting();
    }
  }

  int listener_ = -1;
  int stop_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  int accepted_ = 0;
  std::thread thread_;
};

// A call that may be redirected only within its origin connects nowhere else: the other port sees
// no connection, for every redirect code and either scheme, and the call fails as redirected away.
TEST_F(HttpClientTest, RedirectOffTheOriginOpensNoConnectionThere) {
  ConnectionCounter other;
  std::atomic<int> landed{0};
  int status = 0;
  std::string target;
  auto moved = [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_header("Location", target);
  };
  server.http().Post("/moved", moved);
  server.http().Get("/moved", moved);
  auto landing = [&](const httplib::Request&, httplib::Response& res) {
    ++landed;
    res.set_content(R"({"code":1})", "application/json");
  };
  server.http().Get("/landing", landing);
  server.http().Post("/landing", landing);
  // Another host name for this very server is another origin too.
  const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
  // Two targets on the counter's port, one per scheme. Two more point at this very server, but
  // with the scheme changed to HTTPS or the host written as localhost, so they count as other
  // origins.
  const std::vector<std::string> targets = {other.url("http", "/landing"), other.url("https", "/landing"),
                                            "HTTPS://127.0.0.1:" + port + "/landing",
                                            "http://localhost:" + port + "/landing"};
  // Every code from 300 to 308, including 304, 305 and 306, is refused when it points off the
  // origin.
  for (int code = 300; code <= 308; ++code) {
    for (const auto& to : targets) {
      for (bool post : {true, false}) {
        SCOPED_TRACE(std::to_string(code) + " to " + to + (post ? " after a POST" : " after a GET"));
        status = code;
        target = to;
        // The count is compared before and after each call, so connections from earlier cases do
        // not matter.
        const int connectionsBefore = other.connections();
        const Result r = sameOriginCall(server.url("/moved"), post);
        EXPECT_EQ(r.failures, 1);
        EXPECT_EQ(r.kind, sys::HttpError::Kind::Transport);
        EXPECT_EQ(r.error, "The server redirected the request to another server.");
        EXPECT_EQ(other.connections(), connectionsBefore);
        // The HTTPS and localhost targets lead to this server's /landing, which must never be
        // reached.
        EXPECT_EQ(landed.load(), 0);
      }
    }
  }
}

// Redirects within the origin are followed, relative or absolute, as libcurl follows them by
// default: any 3xx with a Location; a 301, 302 or 303 turns a POST into a GET without the form,
// any other code sends the POST again with it, and a GET stays a GET.
TEST_F(HttpClientTest, RedirectsWithinTheOriginAreFollowedWithTheirMethod) {
  int status = 0;
  std::string target;
  auto moved = [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_header("Location", target);
    if (status != 304) res.set_content("moved", "text/plain");  // a 304 has no body
  };
  server.http().Post("/in/moved", moved);
  server.http().Get("/in/moved", moved);
  std::vector<std::string> arrived;
  auto landing = [&](const httplib::Request& req, httplib::Response& res) {
    // Records the method and body, and marks a request that arrived without Content-Length.
    arrived.push_back(req.method + " " + req.body + (req.has_header("Content-Length") ? "" : " (no length)"));
    res.set_content(R"({"where":"landed"})", "application/json");
  };
  server.http().Get("/in/landing", landing);
  server.http().Post("/in/landing", landing);
  const std::string here = server.url("");
  const std::vector<std::string> targets = {"/in/landing", "landing", "//" + here.substr(7) + "/in/landing",
                                            here + "/in/landing", "HTTP://127.0.0.1" + here.substr(16) + "/in/landing"};
  for (int code = 300; code <= 308; ++code) {
    for (const auto& to : targets) {
      for (bool post : {true, false}) {
        SCOPED_TRACE(std::to_string(code) + " to " + to + (post ? " after a POST" : " after a GET"));
        status = code;
        target = to;
        arrived.clear();
        const Result r = sameOriginCall(server.url("/in/moved"), post);
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.answer["where"], "landed");
        // A POST is re-sent for 300 and for 304 to 308; 301, 302 and 303 turn it into a GET.
        const bool resent = post && (code < 301 || code > 303);
        // A GET has an empty body, hence the two spaces before "(no length)".
        EXPECT_EQ(arrived, std::vector<std::string>{resent ? "POST pwd=secret" : "GET  (no length)"});
      }
    }
  }
}

// Up to ten redirects are followed within the origin; the eleventh fails the call.
TEST_F(HttpClientTest, RedirectsWithinTheOriginStopAfterTen) {
  std::vector<int> hops;
  server.http().Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    // The path number counts the redirects still to come; at 0 the handler answers with JSON.
    int left = std::stoi(req.matches[1]);
    hops.push_back(left);
    if (left > 0) res.set_redirect("/hop/" + std::to_string(left - 1), 302);
    else res.set_content(R"({"code":1})", "application/json");
  });
  // Starting at 10, requests 10 down to 0 arrive (11 hops, 10 redirects) and the call succeeds.
  // Starting at 11, requests 11 down to 1 arrive and the eleventh redirect is refused, so /hop/0
  // is never asked for. Both cases see 11 hops.
  for (int first : {10, 11}) {
    SCOPED_TRACE(first);
    hops.clear();
    const Result r = sameOriginCall(server.url("/hop/" + std::to_string(first)), false);
    EXPECT_EQ(hops.size(), 11u);
    EXPECT_EQ(hops.front(), first);
    if (first == 10) {
      EXPECT_EQ(r.successes, 1);
    } else {
      EXPECT_EQ(r.failures, 1);
      EXPECT_EQ(r.kind, sys::HttpError::Kind::Transport);
      EXPECT_EQ(r.error, "too many HTTP redirects");
    }
  }
}

TEST_F(HttpClientTest, TwoCallsInFlightEachGetTheirOwnAnswer) {
  server.http().Post("/first", [this](const httplib::Request&, httplib::Response& res) {
    server.holdUntilReleased();
    res.set_content(R"({"n":1})", "application/json");
  });
  server.http().Post("/second", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"n":2})", "application/json");
  });
  Result first, second;
  client()->POST(server.url("/first"), Value::object(), onSuccess(first), onFailure(first));
  // The first call is held in the server before the second starts, so the two calls overlap.
  ASSERT_TRUE(server.waitForHeld(1));
  client()->POST(server.url("/second"), Value::object(), onSuccess(second), onFailure(second));
  EXPECT_EQ(sys::HttpClient::inFlight(), 2);
  // The second answers while the first is still held.
  EXPECT_TRUE(loop.runUntil([&] { return second.successes > 0; }));
  EXPECT_EQ(second.answer, (Value{{"n", 2}}));
  EXPECT_EQ(first.successes, 0);
  server.release();
  ASSERT_TRUE(loop.runUntilIdle());
  EXPECT_EQ(first.answer, (Value{{"n", 1}}));
  EXPECT_EQ(first.thread, std::this_thread::get_id());
}

// Each answer closes its connection, so every call opens a new socket, mostly under the number the
// last one had: an event seen for the old socket must never reach the new one.
TEST_F(HttpClientTest, SequentialCallsOverFreshConnectionsAllSucceed) {
  server.http().Post("/closing", [](const httplib::Request&, httplib::Response& res) {
    // Asks the client to close after each answer, so each of the 300 calls below needs a new
    // connection.
    res.set_header("Connection", "close");
    res.set_content(R"({"code":1})", "application/json");
  });
  int successes = 0;
  std::vector<std::string> failures;
  for (int i = 0; i < 300; ++i) {
    client()->POST(
        server.url("/closing"), Value::object(), [&](const Value&) { ++successes; },
        [&](const sys::HttpError& e) { failures.push_back(e.text); });
    // Each call ends before the next one starts, so the new socket may reuse the descriptor number
    // the old one had.
    ASSERT_TRUE(loop.runUntilIdle());
  }
  EXPECT_EQ(successes, 300);
  EXPECT_EQ(failures, std::vector<std::string>{});
}

// Nesting past the limit is refused when decoded: the caller gets a discarded value, never the
// value itself, and can refuse it as an answer it cannot use.
TEST_F(HttpClientTest, AnswerNestedPastTheLimitArrivesDiscarded) {
  // The token is 10000 nested arrays deep.
  const std::string deep =
      "{\"code\":1,\"data\":{\"token\":" + std::string(10000, '[') + std::string(10000, ']') + "}}";
  server.http().Post(
      "/deep", [&deep](const httplib::Request&, httplib::Response& res) { res.set_content(deep, "application/json"); });
  Result r;
  client()->POST(server.url("/deep"), Value::object(), onSuccess(r), onFailure(r));
  ASSERT_TRUE(loop.runUntilIdle());
  // The call still succeeds and does not fail: the callback gets a discarded value.
  EXPECT_EQ(r.successes, 1);
  EXPECT_TRUE(r.answer.is_discarded());
  EXPECT_EQ(r.failures, 0);
}

// A body over the cap fails the call, whether its length is declared up front or it streams.
TEST_F(HttpClientTest, BodyOverTheCapFails) {
  // The declared body is "[" plus 5000 spaces plus "1]", which is 5003 bytes. A cap of 5003 passes
  // and 5002 fails, so a body exactly at the cap is accepted.
  const std::string big(5000, ' ');
  server.http().Post("/declared", [&big](const httplib::Request&, httplib::Response& res) {
    res.set_content("[" + big + "1]", "application/json");
  });
  server.http().Post("/streamed", [&big](const httplib::Request&, httplib::Response& res) {
    // The offset is the number of bytes written so far: 0, then 5001, 10001 and 15001 each add
    // 5000 spaces, and 20001 writes "1]" and ends. That makes 20003 bytes, over the 4096 cap and
    // under the 1 MiB cap.
    res.set_chunked_content_provider("application/json", [&big](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) sink.write("[", 1);
      if (offset < 20000) {
        sink.write(big.data(), big.size());
      } else {
        sink.write("1]", 2);
        sink.done();
      }
      return true;
    });
  });
  struct Case {
    const char* path;
    size_t cap;
    bool succeeds;
  };
  const std::vector<Case> cases = {
      {"/declared", 4096, false}, {"/declared", 5003, true},    {"/declared", 5002, false},
      {"/streamed", 4096, false}, {"/streamed", 1 << 20, true},
  };
  for (const auto& c : cases) {
    Result r;
    auto http = client();
    http->setMaxAnswerBytes(c.cap);
    http->POST(server.url(c.path), Value::object(), onSuccess(r), onFailure(r));
    ASSERT_TRUE(loop.runUntilIdle());
    std::string name = std::string(c.path) + " under a cap of " + std::to_string(c.cap);
    EXPECT_EQ(r.successes, c.succeeds ? 1 : 0) << name;
    EXPECT_EQ(r.error, c.succeeds ? "" : "The answer is larger than the client accepts.") << name;
    if (!c.succeeds) {
      EXPECT_EQ(r.kind, sys::HttpError::Kind::TooLarge) << name;
    }
    if (c.succeeds) {
      EXPECT_EQ(r.answer, Value::array({1})) << name;
    }
  }
  // The default cap is 8 MiB, which is 8388608 bytes.
  EXPECT_EQ(sys::HttpClient::create()->maxAnswerBytes(), 8u * 1024 * 1024);
}

// While one answer is being decoded, other calls go on and are answered: the first call's
// decoding is held until the second call's answer has arrived.
TEST_F(HttpClientTest, DecodingOneAnswerHoldsUpNoOtherCall) {
  // Bodies over 8 KB go to the decoding threads.
  const std::string padding(10000, ' ');
  server.http().Post("/slow-decode", [&padding](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"n":1})" + padding, "application/json");
  });
  server.http().Post("/other", [&padding](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"n":2})" + padding, "application/json");
  });
  std::mutex m;
  std::condition_variable cv;
  bool held = false, released = false;
  // Only the /slow-decode answer blocks, marking itself held and then waiting up to five seconds
  // for the second call's success callback to release it.
  sys::HttpClient::setDecodeGateForTesting([&](const std::string& url) {
    if (url.find("/slow-decode") == std::string::npos) return;
    std::unique_lock<std::mutex> lock(m);
    held = true;
    cv.notify_all();
    // Bounded: a client that decodes in line would never answer the other call.
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return released; });
  });
  std::vector<int> order;
  Result first, second;
  client()->POST(
      server.url("/slow-decode"), Value::object(),
      [&](const Value& v) {
        order.push_back(1);
        first.answer = v;
      },
      onFailure(first));
  {
    std::unique_lock<std::mutex> lock(m);
    // Once `held` is true, the first answer has reached decoding before the second call is even
    // made.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return held; }));
  }
  // The second call's success callback releases the gate. The first answer can finish only after
  // that, so the order is expected to be 2 and then 1.
  client()->POST(
      server.url("/other"), Value::object(),
      [&](const Value& v) {
        order.push_back(2);
        second.answer = v;
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
      },
      onFailure(second));
  EXPECT_TRUE(loop.runUntilIdle());
  // Clears the gate so that later tests decode without it.
  sys::HttpClient::setDecodeGateForTesting(nullptr);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(first.answer, (Value{{"n", 1}}));
  EXPECT_EQ(second.answer, (Value{{"n", 2}}));
}

}  // namespace
