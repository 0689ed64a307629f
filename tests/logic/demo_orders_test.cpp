// The demo back end's answers about orders that are no longer awaiting payment, and its about
// page's customer-service number.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

#include "demo/DemoBackend.h"
#include "demo/OrderRoadDemo.h"
#include "logic/core/Config.h"
#include "platform/net/SyncGet.h"
#include "testing/FakeBackend.h"

namespace {

using shoptest::FakeBackend;

class DemoOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override { demo_ = demo::installDemo(backend_); }

  // A signed-in call of the demo account, answered by the demo's handler.
  Value call(const std::string& path, std::map<std::string, std::string> fields) {
    FakeBackend::Request request;
    request.method = "POST";
    request.path = path;
    request.fields = std::move(fields);
    request.fields["user_id"] = demo::demoAccount().userId;
    request.fields["token"] = demo::demoAccount().token;
    request.signatureValid = true;
    return Value::parse(backend_.handlerFor(path)(request).body);
  }
  // The title of a payment page of the demo account.
  std::string pageTitle(const char* path, const std::string& paySn) {
    const auto got = sys::syncGet(demo_->origin() + path + "?pay_sn=" + paySn + "&key=" + demo::demoAccount().pageKey);
    EXPECT_TRUE(got.ok);
    const auto start = got.body.find("<title>") + 7;
    return got.body.substr(start, got.body.find("</title>") - start);
  }
  // A pay serial number of its own for the newest order, in the given state.
  std::string newestOrderIn(const std::string& state) {
    std::lock_guard<std::mutex> lock(demo_->mutex());
    Value& order = demo_->shop().orders[0];
    order["pay_sn"] = "7199999999";
    order["order_state"] = state;
    return "7199999999";
  }
  std::string stateOfNewest() {
    std::lock_guard<std::mutex> lock(demo_->mutex());
    return demo_->shop().orders[0]["order_state"];
  }

  FakeBackend backend_;
  std::shared_ptr<demo::DemoBackend> demo_;
};

TEST_F(DemoOrdersTest, PayingOrCancellingAnOrderNotAwaitingPaymentAnswersItsState) {
  const struct {
    const char* state;
    const char* answer;
  } cases[] = {{"0", "订单已取消"}, {"20", "订单已支付"}, {"30", "订单已发货"}, {"40", "订单已完成"}};
  for (const auto& c : cases) {
    const std::string paySn = newestOrderIn(c.state);
    for (const char* path : {"app/pay", "app/User/cancel_order"}) {
      const Value answer = call(path, {{"pay_sn", paySn}, {"reason", "其他原因"}});
      EXPECT_EQ(answer["code"], 0) << path << " " << c.state;
      EXPECT_EQ(answer["msg"], c.answer) << path << " " << c.state;
    }
    // The payment page says so too, and a 确认支付 followed later pays nothing.
    EXPECT_EQ(pageTitle(demo::kPayPagePath, paySn), c.answer);
    EXPECT_EQ(pageTitle(demo::kPayDonePath, paySn), c.answer);
    EXPECT_EQ(stateOfNewest(), c.state);
  }
}

TEST_F(DemoOrdersTest, AnOrderAwaitingPaymentIsPaidOnceAndCancelledOnce) {
  const std::string paySn = newestOrderIn("10");
  EXPECT_EQ(call("app/pay", {{"pay_sn", paySn}})["code"], 1);
  EXPECT_EQ(pageTitle(demo::kPayPagePath, paySn), "在线支付");
  EXPECT_EQ(pageTitle(demo::kPayDonePath, paySn), "支付成功");
  EXPECT_EQ(stateOfNewest(), "20");
  // The second 确认支付 (the done page again) says it is paid.
  EXPECT_EQ(pageTitle(demo::kPayDonePath, paySn), "订单已支付");
  EXPECT_EQ(pageTitle(demo::kPayPagePath, paySn), "订单已支付");

  const std::string other = newestOrderIn("10");
  EXPECT_EQ(call("app/User/cancel_order", {{"pay_sn", other}})["msg"], "取消订单成功");
  EXPECT_EQ(call("app/User/cancel_order", {{"pay_sn", other}})["msg"], "订单已取消");
  EXPECT_EQ(stateOfNewest(), "0");
}

TEST_F(DemoOrdersTest, TheAboutPageGivesTheConfiguredServicePhone) {
  const auto got = sys::syncGet(demo_->origin() + "/public/mypage_contact.html");
  ASSERT_TRUE(got.ok);
  EXPECT_NE(got.body.find("客服热线：" + core::Config::shared().servicePhone()), std::string::npos) << got.body;
}

}  // namespace
