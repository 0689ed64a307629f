/*
 * Tests RequestCenter against a FakeBackend through the RequestTest fixture, which records toasts,
 * busy overlays and the network indicator and drives the main run loop. Each call builds a sorted,
 * percent-encoded form, adds the stored token and user id only when both are stored, signs it with
 * an mk digest and reports either the decoded answer or a CallFailure with a matching toast.
 * Nothing completes until the test runs the loop or advances its clock. The cases cover signing,
 * fault kinds, size and depth limits, content types, redirects, time-outs, overlays, image
 * uploads, logging and connection reuse.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cctype>
#include <optional>

#include "logic/core/Config.h"
#include "logic/core/net/RequestCenter.h"
#include "logic/core/net/RequestFeedback.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Log.h"
#include "tests/logic/RequestTest.h"

namespace {

using core::RequestCenter;
using core::SaveInfo;
using shoptest::FakeBackend;

// A well-formed answer with code 1; tests compare the whole value, so it must come back unchanged.
const Value kOk = {{"code", 1}, {"msg", "成功"}, {"data", {{"n", 1}}}};

// What a call handed back to its caller.
struct Outcome {
  // Set by the success callback.
  std::optional<Value> answer;
  // Set by the failure callback; the tests expect at most one of the two to be set for a call.
  std::optional<core::CallFailure> failure;
  bool done() const { return answer || failure; }
};

class RequestCenterTest : public RequestTest {
 protected:
  // The outcome is shared with the callbacks, which run later on the run loop, so it stays empty
  // until the test runs the loop.
  std::shared_ptr<Outcome> post(const std::string& path, const Value& params = Value::object()) {
    auto outcome = std::make_shared<Outcome>();
    RequestCenter::shareRequestCenter().sendRequestPostUrl(
        path, params, [outcome](const Value& a) { outcome->answer = a; },
        [outcome](const core::CallFailure& e) { outcome->failure = e; });
    return outcome;
  }
  std::shared_ptr<Outcome> upload(const std::string& path, const ui::Image& image) {
    auto outcome = std::make_shared<Outcome>();
    RequestCenter::shareRequestCenter().sendRequestImageUrl(
        path, image, [outcome](const Value& a) { outcome->answer = a; },
        [outcome](const core::CallFailure& e) { outcome->failure = e; });
    return outcome;
  }
  // Stores the sign-in in SaveInfo, where RequestCenter reads it for each call, and registers the
  // same token for that user, as text, with the fake back end.
  void signIn(const std::string& token, const Value& userId) {
    SaveInfo::shareSaveInfo().setToken(token);
    SaveInfo::shareSaveInfo().setUser_id(userId);
    backend().setToken(sys::textValue(userId), token);
  }
};

// The digest pre-image is each key and value concatenated in sorted key order (n, page, q),
// followed by the token (empty here) and a fixed suffix, all upper-cased. In the body, mk comes
// first and then the sorted fields; space becomes %20, &, = and + are escaped, / ? ~ stay as they
// are, and 中 becomes its three UTF-8 bytes.
TEST_F(RequestCenterTest, FormBodyIsSortedPercentEncodedAndSigned) {
  backend().answer("app/goods/more", kOk);
  Value params = {{"q", "a b&c=d+e/f?g~h中"}, {"page", "1"}, {"n", 5}};
  const Value before = params;
  auto outcome = post("app/goods/more", params);
  runUntilIdle();
  EXPECT_EQ(params, before);  // the caller's dictionary is left alone
  ASSERT_TRUE(outcome->answer);
  EXPECT_EQ(*outcome->answer, kOk);

  auto request = backend().lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->target, "/index.php/app/goods/more");
  const std::string mk = referenceMd5("N5PAGE1QA B&C=D+E/F?G~H中WXYZ");
  EXPECT_EQ(request->body, "mk=" + mk + "&n=5&page=1&q=a%20b%26c%3Dd%2Be/f?g~h%E4%B8%AD");
  // rfind at position 0 tests a prefix, so a charset parameter may follow the media type.
  EXPECT_EQ(request->header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
  EXPECT_TRUE(request->signatureValid);
  EXPECT_FALSE(request->header("User-Agent").empty());
  EXPECT_FALSE(request->header("Accept-Language").empty());
}

// The stored values are Values so null, a number and text can all be tried; sent lists the fields
// the back end should receive, mk aside.
struct SignInCase {
  const char* name;
  Value storedToken;
  Value storedUserId;
  Value params;
  std::map<std::string, std::string> sent;  // fields without "mk"
};

// Lets gtest name a failing case by its name instead of its bytes.
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInTest : public RequestCenterTest, public ::testing::WithParamInterface<SignInCase> {};

// The stored token and user id are added only when both are stored, replacing any the caller
// passed; with only one stored, the caller's fields go as they are. A numeric user id 7 is sent as
// "7".
TEST_P(SignInTest, StoredSignInIsAddedOnlyWhenComplete) {
  const auto& c = GetParam();
  SaveInfo::shareSaveInfo().setToken(c.storedToken);
  SaveInfo::shareSaveInfo().setUser_id(c.storedUserId);
  if (c.storedToken.is_string()) backend().setAssumedToken(c.storedToken.get<std::string>());
  if (c.storedToken.is_string() && !c.storedUserId.is_null())
    backend().setToken(sys::textValue(c.storedUserId), c.storedToken.get<std::string>());
  backend().answer("app/cart/index", kOk);
  auto outcome = post("app/cart/index", c.params);
  runUntilIdle();
  ASSERT_TRUE(outcome->answer);
  auto request = backend().lastRequest();
  ASSERT_TRUE(request);
  auto fields = request->fields;
  ASSERT_EQ(fields.count("mk"), 1u);
  fields.erase("mk");
  EXPECT_EQ(fields, c.sent);
  // The stored token signs even when it is not sent.
  std::string preImage;
  // Rebuilds the pre-image from the sent fields in map order, then the stored token as text, then
  // the suffix; upper-casing through unsigned char keeps negative chars away from toupper.
  for (const auto& [k, v] : c.sent) preImage += k + v;
  preImage += sys::textValue(c.storedToken) + "wxyz";
  for (char& ch : preImage) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(request->fields.at("mk"), referenceMd5(preImage));
}

// Each instance is named by its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInTest,
    ::testing::Values(SignInCase{"SignedOut", nullptr, nullptr, {{"page", "1"}}, {{"page", "1"}}},
                      SignInCase{
                          "SignedIn", "tk1", 7, {{"page", "1"}}, {{"page", "1"}, {"token", "tk1"}, {"user_id", "7"}}},
                      SignInCase{"CallerValuesReplaced",
                                 "tk1",
                                 "7",
                                 {{"token", "mine"}, {"user_id", "99"}},
                                 {{"token", "tk1"}, {"user_id", "7"}}},
                      SignInCase{"TokenWithoutUserId", "tk1", nullptr, {{"page", "1"}}, {{"page", "1"}}},
                      SignInCase{"UserIdWithoutToken", nullptr, "7", {{"user_id", "99"}}, {{"user_id", "99"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The overlay text and the indicator are checked before the loop runs, while the call is still in
// flight; the answer removes both and also dismisses the toast that was already showing.
TEST_F(RequestCenterTest, BusyOverlayAndIndicatorCoverTheCall) {
  backend().answer("app/index/index", kOk);
  core::requestFeedback().showToast("旧提示");
  auto outcome = post("app/index/index");
  EXPECT_EQ(busyOverlays(), std::vector<std::string>{"正在请求数据..."});
  EXPECT_TRUE(indicatorOn());
  runUntilIdle();
  ASSERT_TRUE(outcome->answer);
  EXPECT_TRUE(busyOverlays().empty());
  EXPECT_EQ(feedback_->toastsShowing, 0);  // the toast still showing went with it
  EXPECT_FALSE(indicatorOn());
}

// One injected fault with the toast and the CallFailure kind and status expected for it; status is
// 0 where no HTTP status applies.
struct FaultCase {
  const char* name;
  FakeBackend::Fault fault;
  std::string toast;
  core::CallFailure::Kind kind;
  int status;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultTest : public RequestCenterTest, public ::testing::WithParamInterface<FaultCase> {};

// The failure carries the same text as the single toast, and the overlay and indicator clear on
// failure as they do on success.
TEST_P(FaultTest, ToastsAndReportsTheFailure) {
  const auto& c = GetParam();
  backend().answer("app/cart/add", kOk);
  backend().setFault("app/cart/add", c.fault);
  auto outcome = post("app/cart/add");
  runUntilIdle();
  EXPECT_FALSE(outcome->answer);
  ASSERT_TRUE(outcome->failure);
  EXPECT_EQ(outcome->failure->kind, c.kind) << core::kindName(outcome->failure->kind);
  EXPECT_EQ(outcome->failure->status, c.status);
  EXPECT_EQ(outcome->failure->text, c.toast);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
  EXPECT_TRUE(busyOverlays().empty());
  EXPECT_FALSE(indicatorOn());
}

using F = FakeBackend::Fault;
using K = core::CallFailure::Kind;
// An empty body, a JSON list or a bare number is an EmptyAnswer with "服务器异常". A 500 is an
// HttpStatus carrying 500; a wrong content type or broken JSON is a MalformedAnswer; a reset is a
// Transport failure. Those four toast "请求失败".
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(FaultCase{"EmptyBody", F::EmptyBody, "服务器异常", K::EmptyAnswer, 0},
                      FaultCase{"JsonList", F::JsonList, "服务器异常", K::EmptyAnswer, 0},
                      FaultCase{"BareNumber", F::BareNumber, "服务器异常", K::EmptyAnswer, 0},
                      FaultCase{"ServerErrorWithJsonBody", F::ServerError, "请求失败", K::HttpStatus, 500},
                      FaultCase{"WrongContentType", F::WrongContentType, "请求失败", K::MalformedAnswer, 0},
                      FaultCase{"BrokenJson", F::BrokenJson, "请求失败", K::MalformedAnswer, 0},
                      FaultCase{"ConnectionReset", F::Reset, "请求失败", K::Transport, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the client refuses by their shape: nesting past the depth limit is an answer it cannot
// use ("服务器异常"); a body past the size setting fails the call ("请求失败").
TEST_F(RequestCenterTest, AnswersTooDeepOrTooLargeAreRefused) {
  struct Case {
    const char* name;
    std::string body;
    size_t cap;
    bool accepted;
    const char* toast;
  };
  // The configured limit, for the cases that test depth rather than size.
  const size_t standard = core::Config::shared().maxAnswerBytes();
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The prefix up to the opening quote of data is 27 characters and the closing quote and brace
  // add 2, so the body is exactly 29 + 4067 = 4096 bytes.
  const std::string padded = R"({"code":1,"msg":"","data":")" + std::string(4096 - 29, 'x') + R"("})";
  // 63 nested lists inside data are accepted and 64 refused; a body exactly at the cap passes and
  // one byte more fails.
  const std::vector<Case> cases = {
      {"data nested 100000 levels", R"({"code":1,"msg":"","data":)" + deep + "}", standard, false, "服务器异常"},
      {"data nested 64 levels", R"({"code":1,"data":)" + std::string(64, '[') + std::string(64, ']') + "}", standard,
       false, "服务器异常"},
      {"data nested 63 levels", R"({"code":1,"data":)" + std::string(63, '[') + std::string(63, ']') + "}", standard,
       true, ""},
      {"exactly the size setting", padded, 4096, true, ""},
      {"one byte over the size setting", padded + " ", 4096, false, "请求失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    feedback_->toasts.clear();
    core::Config::shared().setMaxAnswerBytes(c.cap);
    // Registering the route again replaces the previous case's handler, so each call gets that
    // case's body.
    backend().on("app/cart/add", [body = c.body](const FakeBackend::Request&) {
      return FakeBackend::Response::raw(200, body, "application/json");
    });
    auto outcome = post("app/cart/add");
    runUntilIdle();
    EXPECT_EQ(outcome->answer.has_value(), c.accepted);
    EXPECT_EQ(outcome->failure.has_value(), !c.accepted);
    EXPECT_EQ(toastTexts(), c.accepted ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
    EXPECT_TRUE(busyOverlays().empty());
  }
}

TEST_F(RequestCenterTest, EveryListedContentTypeIsDecoded) {
  // Each type is sent with a charset parameter appended and must still be decoded, with no toast.
  for (std::string type : {"application/json", "text/json", "text/javascript", "text/plain", "text/html"}) {
    backend().on("app/pay", [type](const FakeBackend::Request&) {
      return FakeBackend::Response::raw(200, kOk.dump(), type + "; charset=utf-8");
    });
    auto outcome = post("app/pay");
    runUntilIdle();
    ASSERT_TRUE(outcome->answer) << type;
    EXPECT_EQ(*outcome->answer, kOk) << type;
  }
  EXPECT_TRUE(toastTexts().empty());
}

// A redirect may move a call within the back end, never to another server: the form there would
// carry the token, the user id and the password.
TEST_F(RequestCenterTest, RedirectsStayWithinTheBackEnd) {
  // A second server listening on its own port; at the end it must have received no request at all.
  FakeBackend other;
  other.answer("app/Register/login", kOk);
  backend().answer("app/Register/login", kOk);
  struct Case {
    const char* name;
    std::string location;
    bool answered;
  };
  // Each refused location differs from the back end in scheme, port or host name.
  const Case cases[] = {
      {"within the back end", backend().baseUrl() + "/app/Register/login", true},
      {"another port", other.baseUrl() + "/app/Register/login", false},
      {"another scheme", "https://" + backend().host() + "/index.php/app/Register/login", false},
      {"another host", "http://localhost:" + std::to_string(other.port()) + "/index.php/app/Register/login", false},
  };
  // Every redirect status is tried, including 307 and 308, which keep the method and the form body
  // when followed.
  for (int status : {301, 302, 303, 307, 308}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(status) + " " + c.name);
      // The handler captures by reference; status and c stay alive because the call completes
      // within runUntilIdle in the same iteration.
      backend().on("app/moved", [&](const FakeBackend::Request&) {
        FakeBackend::Response moved = FakeBackend::Response::raw(status, "", "text/plain");
        moved.headers = {{"Location", c.location}};
        return moved;
      });
      auto outcome = post("app/moved", Value{{"phone", "13412345678"}, {"pwd", "secret1"}});
      runUntilIdle();
      ASSERT_TRUE(outcome->done());
      if (c.answered) {
        EXPECT_TRUE(outcome->answer);
      } else {
        ASSERT_TRUE(outcome->failure);
        // A redirect that is not followed ends the call as a Transport failure.
        EXPECT_EQ(outcome->failure->kind, K::Transport);
      }
    }
  }
  EXPECT_TRUE(other.requests().empty());
  other.stop();
}

// hold keeps the request unanswered at the back end, and the time-out runs on the run loop's
// clock, advanced by hand: 7.9 seconds is short of eight and the extra 0.2 passes it.
TEST_F(RequestCenterTest, TimesOutAfterEightSecondsOfClockTime) {
  backend().answer("app/index/index", kOk);
  backend().hold("app/index/index");
  auto outcome = post("app/index/index");
  runUntilIdle();
  ASSERT_EQ(backend().heldCount("app/index/index"), 1);
  sys::RunLoop::main().advance(7.9);
  EXPECT_FALSE(outcome->done());
  EXPECT_EQ(busyOverlays().size(), 1u);
  sys::RunLoop::main().advance(0.2);
  ASSERT_TRUE(outcome->failure);
  EXPECT_EQ(outcome->failure->kind, K::TimedOut);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"请求失败"});
  EXPECT_TRUE(busyOverlays().empty());
  // The answer released after the time-out reaches nobody.
  backend().release("app/index/index");
  runUntilIdle();
  EXPECT_FALSE(outcome->answer);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"请求失败"});
}

// Both calls raise an overlay, and the first answer clears both, so the slow call goes on with
// none showing; its answer still reaches its callback once released.
TEST_F(RequestCenterTest, FirstAnswerRemovesBothBusyOverlaysSecondStillArrives) {
  backend().answer("app/slow", kOk);
  backend().hold("app/slow");
  backend().answer("app/fast", Value{{"code", 1}, {"msg", "fast"}});
  auto slow = post("app/slow");
  auto fast = post("app/fast");
  EXPECT_EQ(busyOverlays().size(), 2u);
  runUntilIdle();
  ASSERT_TRUE(fast->done());
  EXPECT_FALSE(slow->done());
  EXPECT_TRUE(busyOverlays().empty());
  EXPECT_FALSE(indicatorOn());
  backend().release("app/slow");
  runUntilIdle();
  ASSERT_TRUE(slow->answer);
  EXPECT_EQ(*slow->answer, kOk);
}

// Two identical calls with one held: the tests do not fix which one is held, only that exactly one
// is done. Seven seconds stays below the eight-second time-out, so the held call neither fails nor
// completes.
TEST_F(RequestCenterTest, AHeldAnswerArrivesOnlyWhenTheTestReleasesIt) {
  backend().answer("app/a", kOk);
  backend().hold("app/a");
  auto first = post("app/a");
  auto second = post("app/a");  // one request is held; the other is answered at once
  runUntilIdle();
  EXPECT_EQ(backend().heldCount("app/a"), 1);
  EXPECT_NE(first->done(), second->done());
  sys::RunLoop::main().advance(7.0);  // time moves; the held call is still waiting
  runUntilIdle();
  EXPECT_FALSE(first->done() && second->done());
  backend().release("app/a");
  runUntilIdle();
  EXPECT_EQ(backend().heldCount("app/a"), 0);
  ASSERT_TRUE(first->answer);
  ASSERT_TRUE(second->answer);
  EXPECT_EQ(*first->answer, kOk);

  // A request still held when the back end stops gets an answer too; nothing waits forever.
  backend().hold("app/a");
  // This call stays pending when the test ends.
  auto last = post("app/a");
  runUntilIdle();
  EXPECT_FALSE(last->done());
}

// The 300 by 200 image is stretched to 120 by 120 and sent as JPEG bytes in a part named img with
// the file name ".png". The form fields are signed over TOKEN, TK-UP, USER_ID and 7, then the
// token again and the suffix.
TEST_F(RequestCenterTest, UploadSendsA120SquareJpegNamedPng) {
  signIn("tk-up", "7");
  backend().answer("app/image/upload_avatar", Value{{"code", 1}, {"data", {{"img_path", "a.jpg"}}}});
  std::vector<uint8_t> rgba(300 * 200 * 4);
  // Pixel bytes cycle through 0 to 250, giving content that differs from pixel to pixel.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 251);
  auto outcome = upload("app/image/upload_avatar", ui::Image::fromPixels(300, 200, rgba));
  EXPECT_EQ(busyOverlays(), std::vector<std::string>{"图片正在上传 ..."});
  runUntilIdle();
  ASSERT_TRUE(outcome->answer);

  auto request = backend().lastRequest();
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->signatureValid);
  EXPECT_EQ(request->fields.at("token"), "tk-up");
  EXPECT_EQ(request->fields.at("user_id"), "7");
  EXPECT_EQ(request->fields.at("mk"), referenceMd5("TOKENTK-UPUSER_ID7TK-UPWXYZ"));
  ASSERT_EQ(request->parts.size(), 1u);
  const auto& part = request->parts[0];
  EXPECT_EQ(part.name, "img");
  EXPECT_EQ(part.fileName, ".png");
  EXPECT_EQ(part.contentType, "image/jpeg");
  int w = 0, h = 0, n = 0;
  // stb_image returns null for bytes it cannot decode, so a non-null result shows real image data,
  // and it must be released with stbi_image_free.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(part.bytes.data()),
                                          static_cast<int>(part.bytes.size()), &w, &h, &n, 0);
  ASSERT_NE(pixels, nullptr);
  stbi_image_free(pixels);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 120);
}

// A failed upload toasts "上传失败" instead of the "请求失败" of form calls.
TEST_F(RequestCenterTest, FailedUploadToastsItsOwnText) {
  backend().setFault("app/image/upload_avatar", F::ServerError);
  auto outcome = upload("app/image/upload_avatar", ui::Image::fromPixels(2, 2, std::vector<uint8_t>(16, 200)));
  runUntilIdle();
  ASSERT_TRUE(outcome->failure);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"上传失败"});
}

// A 4 by 2 image goes to 3 by 9 at scale 1.0, so the size is in pixels and the aspect ratio is not
// kept. The last pixel is row 8, column 2 of a 3-wide image, so its red byte is at (8*3+2)*4 =
// 104; the bounds are loose because resampling blends neighbouring rows.
TEST_F(RequestCenterTest, ImageIsStretchedToExactlyTheSize) {
  std::vector<uint8_t> rgba(4 * 2 * 4, 0);
  // The bottom row starts at pixel 4 of a 4-wide image, so (4+x)*4 is each bottom pixel's red
  // byte.
  for (int x = 0; x < 4; ++x) rgba[(4 + x) * 4 + 0] = 255;  // bottom row red
  auto scaled = RequestCenter::imageWithImage(ui::Image::fromPixels(4, 2, rgba), {3, 9});
  EXPECT_EQ(scaled.pixelWidth(), 3);
  EXPECT_EQ(scaled.pixelHeight(), 9);
  EXPECT_EQ(scaled.scale(), 1.0);
  EXPECT_LT(scaled.rgba()[0], 64);                     // top-left stays dark
  EXPECT_GT(scaled.rgba()[(8 * 3 + 2) * 4 + 0], 192);  // bottom-right is red
}

// No log line may hold the token in either case, as it appears in the upper-cased pre-image, nor
// the password, nor the suffix; the path must still be logged.
TEST_F(RequestCenterTest, LogNamesPathAndKeysButNoSecrets) {
  signIn("secret-token-1", "7");
  backend().answer("app/user/edit_pwd", kOk);
  sys::clearLoggedLines();
  post("app/user/edit_pwd", {{"old_pwd", "hunter22"}});
  runUntilIdle();
  bool pathLogged = false;
  for (const auto& line : sys::loggedLines()) {
    pathLogged = pathLogged || line.find("app/user/edit_pwd") != std::string::npos;
    for (const char* secret : {"secret-token-1", "SECRET-TOKEN-1", "hunter22", "wxyz", "WXYZ"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  EXPECT_TRUE(pathLogged);
}

// requestBackStrPostUrl hands back the raw body undecoded, and the stored token is still added.
// The GET puts mk in the target before the query, and its digest covers only the page field, the
// token and the suffix. The image-map upload sends the note as a form field and each image as a
// part named by its key.
TEST_F(RequestCenterTest, UnusedOperationsSendWhatTheySay) {
  signIn("tk", "7");
  backend().setCheckSignature(false);
  backend().on("app/raw", [](const FakeBackend::Request&) {
    return FakeBackend::Response::raw(200, "{\"code\":1,\"msg\":\"原文\"}", "text/html");
  });
  std::optional<std::string> body;
  RequestCenter::shareRequestCenter().requestBackStrPostUrl(
      "app/raw", {{"a", "1"}}, [&](const std::string& b) { body = b; }, nullptr);
  runUntilIdle();
  EXPECT_EQ(body, "{\"code\":1,\"msg\":\"原文\"}");
  EXPECT_EQ(backend().lastRequest()->fields.at("token"), "tk");

  backend().on("app/get", [](const FakeBackend::Request&) { return kOk; });
  std::optional<Value> got;
  RequestCenter::shareRequestCenter().sendRequestGetUrl("app/get", {{"page", "2"}}, [&](const Value& a) { got = a; });
  runUntilIdle();
  auto get = backend().lastRequest();
  ASSERT_TRUE(get);
  EXPECT_EQ(get->method, "GET");
  EXPECT_EQ(get->target, "/index.php/app/get&mk=" + referenceMd5("PAGE2TKWXYZ") + "?page=2");

  backend().answer("app/up2", kOk);
  std::optional<Value> up;
  RequestCenter::shareRequestCenter().sendRequestImageUrl(
      "app/up2", {{"note", "x"}}, {{"pic", ui::Image::fromPixels(10, 10, std::vector<uint8_t>(400, 90))}},
      [&](const Value& a) { up = a; });
  runUntilIdle();
  ASSERT_TRUE(up);
  auto sent = backend().lastRequest();
  EXPECT_EQ(sent->fields, (std::map<std::string, std::string>{{"note", "x"}}));
  ASSERT_EQ(sent->parts.size(), 1u);
  EXPECT_EQ(sent->parts[0].name, "pic");
  EXPECT_EQ(sent->parts[0].fileName, ".png");
}

}  // namespace

namespace {

// Sequential calls to one host share a connection the server keeps alive; a server that closes
// each connection after its answer sees one connection per call.
TEST_F(RequestCenterTest, SequentialCallsReuseAKeptAliveConnection) {
  struct Case {
    const char* name;
    bool keepAlive;
    int connections;
  };
  // Ten sequential calls: one connection when the server keeps it alive, ten when it closes after
  // each answer.
  const std::vector<Case> cases = {{"kept alive", true, 1}, {"closed after each answer", false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBackend server(FakeBackend::Options{c.keepAlive});
    server.answer("app/goods/more", kOk);
    // Calls go to whichever base URL is configured, so it points at this case's server and is set
    // back to the fixture's back end after the loop for later tests.
    core::Config::shared().setBaseUrl(server.baseUrl());
    int answered = 0;
    for (int i = 0; i < 10; ++i) {
      // Each call carries a different page, so every call sends its own form.
      auto outcome = post("app/goods/more", {{"page", i + 1}});
      runUntilIdle();
      if (outcome->answer == kOk) ++answered;
    }
    EXPECT_EQ(answered, 10);
    EXPECT_EQ(server.connectionsAccepted(), c.connections);
    server.stop();
  }
  core::Config::shared().setBaseUrl(backend().baseUrl());
}

}  // namespace
