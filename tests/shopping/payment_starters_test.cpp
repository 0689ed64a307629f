/*
 * These tests cover the payment starters reached from an unopened ConfirmorderVC. They check the
 * WeChat prepay fetch and its PayReq, the UnionPay transaction-number fetch behind a waiting
 * alert, and Alipay order signing with a key named in the settings. They also cover the WeChat
 * request and response helpers and the WeChat manager's delegate routing. The fake back end serves
 * the answers, and each platform client records its calls by name for the tests to inspect. Alerts
 * are found among the window's subviews. Payment settings are read from the shared Config, changed
 * on the copy and written back before the starter runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "logic/core/Config.h"
#include "logic/shopping/DataSigner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/UnionPayClient.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/WeChatPay.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"
#include "testing/ViewLookup.h"

namespace {

using shoptest::FakeBackend;

// Each test gets a launched app harness and a fresh ConfirmorderVC, whose pay methods are called
// directly without opening it.
class PaymentStartersTest : public ::testing::Test {
 protected:
  // The app is launched and run until idle before any starter is called, so launch work does not
  // mix with the test's calls.
  void SetUp() override {
    shoptest::markStartedBefore();
    app.launch();
    app.runUntilIdle();
    // The confirmation screen is never opened, so only its payment entry points are exercised.
    confirm = std::make_shared<shopping::ConfirmorderVC>();
  }

  // The alert view showing on the window, if any.
  std::shared_ptr<ui::AlertView> shownAlert() const {
    // Returns the first AlertView among the window's subviews, or nullptr when none is shown.
    for (const auto& v : app.window().subviews()) {
      if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(v)) return alert;
    }
    return nullptr;
  }

  // Every GET to the prepay path answers with this response. The Config's prepay URL is then
  // pointed at the fake back end, so bizPay fetches from it.
  void setPrepayAnswer(FakeBackend::Response response) {
    app.backend().onGet("/pub_v2/app/app_pay.php", [response](const FakeBackend::Request&) { return response; });
    auto payment = core::Config::shared().payment();
    // The payment settings are copied, changed and written back with setPayment.
    payment.wechatPrepayUrl = "http://" + app.backend().host() + "/pub_v2/app/app_pay.php?plat=ios";
    core::Config::shared().setPayment(payment);
  }

  // Keeps only the recorded WeChat sendReq calls of type PayReq, so other requests don't count as
  // payments.
  std::vector<svc::RecordedCall> payRequests() const {
    std::vector<svc::RecordedCall> out;
    for (const auto& c : svc::WeChatClient::shared().callsNamed("sendReq")) {
      // Other request types sent through sendReq are skipped.
      if (c.args["type"] == "PayReq") out.push_back(c);
    }
    return out;
  }

  shoptest::AppHarness app;
  std::shared_ptr<shopping::ConfirmorderVC> confirm;
};

// bizPay sends a PayReq only when the prepay answer has retcode exactly 0 and every field.
// Otherwise a 支付失败 alert carries retmsg or a server error text.
TEST_F(PaymentStartersTest, WeChatPaySendsThePrepayParametersOrShowsWhyNot) {
  const Value good = {{"retcode", 0},
                      {"appid", "wx1"},
                      {"partnerid", "1900000109"},
                      {"prepayid", "wx2016"},
                      {"noncestr", "5K8"},
                      {"timestamp", "1712345678"},
                      {"package", "Sign=WXPay"},
                      {"sign", "C380BEC2"}};
  // Each variant starts from the good answer and changes one thing: a missing field, or retcode
  // missing, null, an object or the text "0".
  Value missingSign = good;
  missingSign.erase("sign");
  Value noCode = good;
  noCode.erase("retcode");
  noCode["retmsg"] = "无结果";
  Value nullCode = noCode;
  nullCode["retcode"] = nullptr;
  Value objectCode = noCode;
  objectCode["retcode"] = Value{{"v", 0}};
  Value textZero = good;
  textZero["retcode"] = "0";
  // Codes that only read as 0 when taken loosely.
  auto withCode = [&noCode](const Value& code) {
    Value v = noCode;
    v["retcode"] = code;
    return v;
  };
  // The same with the code written as it stands in the answer's text: the parser reads 1e-400 as
  // the floating-point 0.
  auto withCodeText = [&noCode](const std::string& code) {
    Value v = noCode;
    v.erase("retcode");
    std::string body = v.dump();
    // Offset 1 is just past the "{" that starts the dumped object.
    body.insert(1, "\"retcode\":" + code + ",");
    return FakeBackend::Response::raw(200, body, "application/json");
  };
  // 99999999999 is larger than the biggest 32-bit unsigned value, 4294967295, so the answer counts
  // as a server error.
  Value hugeStamp = good;
  hugeStamp["timestamp"] = "99999999999";
  // The 302 points at a path that returns the good answer. The "redirected" case expects a PayReq,
  // so the redirect is followed.
  app.backend().onGet("/pub_v2/moved.php", [good](const FakeBackend::Request&) { return good; });
  FakeBackend::Response moved = FakeBackend::Response::raw(302, "", "text/plain");
  moved.headers = {{"Location", "/pub_v2/moved.php"}};
  struct Case {
    const char* name;
    FakeBackend::Response answer;
    std::string alert;  // empty: the pay request goes out and nothing shows
  };
  // Only an integer 0, the exact text "0" and the integer literal -0 start the payment.
  // Floating-point zeros, fractions, text with extra characters and values that underflow to zero
  // are all refused with retmsg.
  const Case cases[] = {
      {"good", good, ""},
      {"refused", Value{{"retcode", -1}, {"retmsg", "签名错误"}}, "签名错误"},
      {"no retcode", noCode, "无结果"},
      {"null retcode", nullCode, "无结果"},
      {"object retcode", objectCode, "无结果"},
      {"text retcode 0", textZero, ""},
      {"empty text retcode", withCode(""), "无结果"},
      {"word retcode", withCode("abc"), "无结果"},
      {"blank before 0", withCode(" 0"), "无结果"},
      {"text fraction", withCode("0.5"), "无结果"},
      {"text zero then word", withCode("0abc"), "无结果"},
      {"fraction", withCode(0.5), "无结果"},
      {"negative fraction", withCode(-0.9), "无结果"},
      {"underflow to zero", withCodeText("1e-400"), "无结果"},
      {"floating-point zero", withCodeText("0.0"), "无结果"},
      {"zero with exponent", withCodeText("0e0"), "无结果"},
      {"integer minus zero", withCodeText("-0"), ""},
      {"not json", FakeBackend::Response::raw(200, "<html>", "text/html"), "服务器返回错误，未获取到json对象"},
      {"empty", FakeBackend::Response::raw(200, "", "text/plain"), "服务器返回错误"},
      {"missing field", missingSign, "服务器返回错误"},
      {"stamp past 32 bits", hugeStamp, "服务器返回错误"},
      {"redirected", moved, ""},
  };
  // Each case starts from no recorded WeChat calls and no alert left over from the previous case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    svc::WeChatClient::shared().reset();
    // A leftover alert from the previous case is dismissed without animation.
    if (auto alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
    setPrepayAnswer(c.answer);
    // The alert and the requests are checked right after bizPay returns, with no run of the loop,
    // so the fetch and its outcome happen within the call.
    confirm->bizPay();
    auto alert = shownAlert();
    if (c.alert.empty()) {
      EXPECT_EQ(alert, nullptr);
      const auto requests = payRequests();
      ASSERT_EQ(requests.size(), 1u);
      const Value& fields = requests[0].args["fields"];
      EXPECT_EQ(fields["partnerId"], "1900000109");
      EXPECT_EQ(fields["prepayId"], "wx2016");
      EXPECT_EQ(fields["nonceStr"], "5K8");
      // timeStamp is sent as a number, not as the answer's text.
      EXPECT_EQ(fields["timeStamp"], 1712345678u);
      EXPECT_EQ(fields["package"], "Sign=WXPay");
      EXPECT_EQ(fields["sign"], "C380BEC2");
    } else {
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title(), "支付失败");
      EXPECT_EQ(alert->message(), c.alert);
      // The failure alert has a single OK button.
      EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
      EXPECT_TRUE(payRequests().empty());
    }
  }
}

// startNetWithURL shows a button-less waiting alert at once, and the UnionPay start happens only
// after the fetch completes.
TEST_F(PaymentStartersTest, UnionPayFetchesTheTransactionNumberBehindAWaitingAlert) {
  app.backend().onGet("/tn", [](const FakeBackend::Request&) {
    return FakeBackend::Response::raw(200, "201612141234567890123", "text/plain");
  });
  // The waiting alert appears synchronously, before the loop runs.
  confirm->startNetWithURL("http://" + app.backend().host() + "/tn");
  auto waiting = shownAlert();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->title(), "正在获取TN,请稍后...");
  EXPECT_EQ(waiting->numberOfButtons(), 0);
  // Its only subview is an activity indicator, which is animating.
  ASSERT_EQ(waiting->subviews().size(), 1u);
  auto indicator = shoptest::findKind<ui::ActivityIndicatorView>(*waiting);
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isAnimating());

  // Once the fetch completes, the waiting alert is gone and no error alert replaces it.
  app.runUntilIdle();
  if (shownAlert()) ADD_FAILURE() << shownAlert()->title() << " " << shownAlert()->message();
  EXPECT_EQ(confirm->alertView(), nullptr);
  const auto starts = svc::UnionPayClient::shared().callsNamed("startPay");
  ASSERT_EQ(starts.size(), 1u);
  // The fetched body is passed through as the tn, with the scheme UPPayDemo and mode "01".
  EXPECT_EQ(starts[0].args["tn"], "201612141234567890123");
  EXPECT_EQ(starts[0].args["scheme"], "UPPayDemo");
  EXPECT_EQ(starts[0].args["mode"], "01");

  // The plugin result is shown in a 提示 alert.
  confirm->UPPayPluginResult("success");
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(shownAlert()->title(), "提示");
  EXPECT_EQ(shownAlert()->message(), "支付结果：success");
  shownAlert()->tapButton(0);
  // Tapping its button clears the screen's alert reference. A later hideAlert then has nothing to
  // hide and shows nothing.
  EXPECT_EQ(confirm->alertView(), nullptr);
  confirm->hideAlert();
  EXPECT_EQ(shownAlert(), nullptr);
}

// Any non-200 status shows 网络错误 without starting UnionPay. A 200 body that is not all digits
// closes the waiting alert silently.
TEST_F(PaymentStartersTest, UnionPayStartsNothingOnAFailureOrAWrongNumber) {
  app.backend().onGet("/missing",
                      [](const FakeBackend::Request&) { return FakeBackend::Response::raw(404, "no", "text/plain"); });
  app.backend().onGet(
      "/letters", [](const FakeBackend::Request&) { return FakeBackend::Response::raw(200, "12ab", "text/plain"); });
  // Only a 200 carries the number: any other status is a network error, digits or not.
  for (int status : {404, 201, 203, 206, 500}) {
    SCOPED_TRACE(status);
    // Each round serves a valid number under a non-200 status.
    app.backend().onGet("/status", [status](const FakeBackend::Request&) {
      return FakeBackend::Response::raw(status, "201612141234567890123", "text/plain");
    });
    // 404 goes through /missing, whose body is not a number. The other statuses go through
    // /status.
    confirm->startNetWithURL("http://" + app.backend().host() + (status == 404 ? "/missing" : "/status"));
    app.runUntilIdle();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), "提示");
    EXPECT_EQ(shownAlert()->message(), "网络错误");
    EXPECT_TRUE(svc::UnionPayClient::shared().callsNamed("startPay").empty());
  }

  // The waiting alert replaces the error, then closes on the wrong number.
  confirm->startNetWithURL("http://" + app.backend().host() + "/letters");
  EXPECT_EQ(shownAlert()->title(), "正在获取TN,请稍后...");
  app.runUntilIdle();
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_TRUE(svc::UnionPayClient::shared().callsNamed("startPay").empty());
}

// Alipay signing uses the private key file named in the payment settings. The signature must
// verify with the matching public key, and no key file is written to documents.
TEST_F(PaymentStartersTest, AlipaySignsTheOrderWithTheKeyFromTheSettingsAndWritesNoKeyFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(app.dataDir()) / "keys";
  fs::create_directories(dir);
  const std::string keyPath = (dir / "merchant.pem").string();
  // A 1024-bit RSA key pair is generated with the openssl command line, so the test fails unless
  // openssl is available.
  ASSERT_EQ(std::system(("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + keyPath +
                         " 2>/dev/null && openssl pkey -in " + keyPath + " -pubout -out " + (dir / "pub.pem").string())
                            .c_str()),
            0);

  confirm->zhifubao();  // no key set: nothing is paid
  EXPECT_TRUE(svc::AlipayClient::shared().callsNamed("payOrder").empty());

  // The key path is set on a copy of the payment settings and written back.
  auto payment = core::Config::shared().payment();
  payment.alipayPrivateKey = keyPath;
  core::Config::shared().setPayment(payment);
  // The log is cleared so that only lines written while paying and completing are checked.
  sys::clearLoggedLines();
  confirm->zhifubao();
  const auto pays = svc::AlipayClient::shared().callsNamed("payOrder");
  ASSERT_EQ(pays.size(), 1u);
  // Nothing signed or paid reaches the log: not the order, its signature, nor the paid result.
  const std::string signedOrder = pays[0].args["orderString"];
  // The payment is completed with resultStatus 9000 and a result that repeats the signed order, so
  // the completion path logs too.
  svc::AlipayClient::shared().completePayment(
      {{"resultStatus", "9000"}, {"memo", ""}, {"result", signedOrder + "&success=\"true\""}});
  for (const auto& line : sys::loggedLines()) {
    EXPECT_EQ(line.find("out_trade_no"), std::string::npos) << line;
    EXPECT_EQ(line.find("sign="), std::string::npos) << line;
    // The 40 characters after &sign=" are a piece of the signature, and that piece must appear in
    // no log line.
    EXPECT_EQ(line.find(signedOrder.substr(signedOrder.find("&sign=\"") + 7, 40)), std::string::npos) << line;
  }
  EXPECT_EQ(pays[0].args["scheme"], "alisdkdemo");
  const std::string order = pays[0].args["orderString"];
  // The fields must appear in this order. The last entry, a quote followed by &sign_type, checks
  // that the sign value is quoted and comes right before sign_type.
  const std::string keys[] = {"partner=",
                              "&seller_id=",
                              "&out_trade_no=",
                              "&subject=\"商品标题\"",
                              "&body=\"商品描述\"",
                              "&total_fee=\"10.01\"",
                              "&notify_url=",
                              "&service=",
                              "&payment_type=\"1\"",
                              "&_input_charset=\"utf-8\"",
                              "&it_b_pay=\"30m\"",
                              "&show_url=",
                              "&sign=\"",
                              "\"&sign_type=\"RSA\""};
  // Each search starts where the previous key was found, so a field out of order fails.
  std::size_t at = 0;
  for (const auto& key : keys) {
    const std::size_t found = order.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " in " << order;
    at = found;
  }
  // The order string must carry neither sign_date nor app_id.
  EXPECT_EQ(order.find("sign_date"), std::string::npos);
  EXPECT_EQ(order.find("app_id"), std::string::npos);
  // Signing reads the key from its path and leaves no key file in documents.
  EXPECT_FALSE(fs::exists(fs::path(sys::Paths::documentsDir()) / "AlixPay-RSAPrivateKey"));

  // The signature covers the order string before its sign pair.
  const std::size_t signAt = order.find("&sign=\"");
  // The sign value runs from after &sign=" to the next quote, and is percent-encoded.
  std::string escaped = order.substr(signAt + 7, order.find('"', signAt + 7) - signAt - 7);
  std::string signature;
  // Each %XX is turned back into its byte. Every other character is kept as it is.
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '%') {
      signature += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      signature += escaped[i];
    }
  }
  std::ifstream pub(dir / "pub.pem");
  std::stringstream publicPem;
  publicPem << pub.rdbuf();
  // Verification is over the order text before &sign=", which is what was signed.
  EXPECT_TRUE(shopping::RSADataVerifier(publicPem.str()).verifyString(order.substr(0, signAt), signature));
}

// The file, text and jump helpers record sendReq calls. The link helper records a sendResp.
TEST_F(PaymentStartersTest, WeChatRequestsAndResponsesCarryTheirMessages) {
  auto& wechat = svc::WeChatClient::shared();
  // The recorded file data is base64 text of these bytes.
  EXPECT_TRUE(shopping::WeChatRequestHandler::sendFileData("PK\x03\x04", "docx", "合同", "说明", "thumb.png", 1));
  EXPECT_TRUE(shopping::WeChatRequestHandler::sendText("你好", 0));
  EXPECT_TRUE(shopping::WeChatRequestHandler::jumpToBizWebviewWithAppID("wxapp", "desc", "gh_1", "ext"));
  // This goes out as a sendResp, so only three sendReq calls are recorded.
  EXPECT_TRUE(shopping::WeChatResponseHandler::respLinkURL("http://x.example/a", "标题", "描述", "t.png"));

  const auto sent = wechat.callsNamed("sendReq");
  ASSERT_EQ(sent.size(), 3u);
  const Value& file = sent[0].args["fields"];
  EXPECT_EQ(file["bText"], false);
  EXPECT_EQ(file["scene"], 1);
  EXPECT_EQ(file["message"]["title"], "合同");
  EXPECT_EQ(file["message"]["mediaObject"]["fileExtension"], "docx");
  EXPECT_EQ(file["message"]["mediaObject"]["fileData"], "UEsDBA==");
  EXPECT_EQ(sent[1].args["fields"], (Value{{"bText", true}, {"scene", 0}, {"text", "你好"}}));
  // The last three calls are registerApp, the jump request and the link response, so registration
  // comes right before the jump.
  const auto calls = wechat.calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[calls.size() - 3].name, "registerApp");  // registered before the jump request
  EXPECT_EQ(calls[calls.size() - 3].args["appId"], "wxapp");
  EXPECT_EQ(sent[2].args["type"], "JumpToBizWebviewReq");
  EXPECT_EQ(sent[2].args["fields"]["webType"], 0);
  const auto responses = wechat.callsNamed("sendResp");
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].args["type"], "GetMessageFromWXResp");
  EXPECT_EQ(responses[0].args["fields"]["message"]["mediaObject"]["webpageUrl"], "http://x.example/a");
}

// Records which delegate callback each message reaches, in order.
struct RecordingManagerDelegate : shopping::WeChatManagerDelegate {
  std::vector<std::string> seen;
  void managerDidRecvMessageResponse(const svc::WeChatResponse&) override { seen.push_back("message"); }
  void managerDidRecvAuthResponse(const svc::WeChatResponse&) override { seen.push_back("auth"); }
  void managerDidRecvLaunchFromWeChatReq(const svc::WeChatRequest&) override { seen.push_back("launch"); }
};

// Without a delegate, only pay results show alerts. With a delegate, messages, auth responses and
// launch requests reach their callbacks, and unknown requests are dropped.
TEST_F(PaymentStartersTest, WeChatManagerPassesOnToItsDelegateAndShowsPayResults) {
  auto manager = shopping::WeChatManager::sharedManager();
  // With an empty delegate, a message response shows nothing and is ignored.
  manager->setDelegate({});
  manager->onResp({"SendMessageToWXResp", 0, "", Value::object()});
  EXPECT_EQ(shownAlert(), nullptr);
  // A pay result shows 支付结果 whether or not a delegate is set.
  manager->onResp({"PayResp", 0, "", Value::object()});
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(shownAlert()->title(), "支付结果");
  EXPECT_EQ(shownAlert()->message(), "支付结果：成功！");
  shownAlert()->tapButton(0);
  // A failed pay result shows its code and text in the message.
  manager->onResp({"PayResp", -2, "用户取消", Value::object()});
  EXPECT_EQ(shownAlert()->message(), "支付结果：失败！retcode = -2, retstr = 用户取消");
  shownAlert()->tapButton(0);

  auto delegate = std::make_shared<RecordingManagerDelegate>();
  manager->setDelegate(delegate);
  manager->onResp({"SendMessageToWXResp", 0, "", Value::object()});
  manager->onResp({"SendAuthResp", 0, "", Value::object()});
  // A request type the manager does not route reaches no callback.
  manager->onReq({"LaunchFromWXReq", Value::object()});
  manager->onReq({"SomethingElse", Value::object()});
  EXPECT_EQ(delegate->seen, (std::vector<std::string>{"message", "auth", "launch"}));
  // Once the test drops its only owner, the manager reports no delegate, so setting one does not
  // keep it alive.
  delegate.reset();
  EXPECT_EQ(manager->delegate(), nullptr);
}

}  // namespace
