// Registration: step 1 (phone, SMS code, password) and the shop form of step 2.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/RegisterShopMessageVC.h"
#include "account/RegisterVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestApi.h"
#include "regionpicker/ChooseCityVC.h"

namespace {

using account::RegisterShopMessageVC;
using account::RegisterVC;

// A number the tests use as a valid mobile number, both for the code request and for the shop
// contact.
const char* const kNewPhone = "13912345678";

// Each test starts signed out on the login screen and opens step one from there.
class RegistrationTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    launchToLogin();
    app.tap("phoneRegisteredClick:");
  }
  // Clears the field first so `value` replaces the text rather than appending to it; an empty
  // `value` leaves the field blank.
  void retype(const std::string& field, const std::string& value) {
    app.findAs<ui::TextField>(field)->setText("");
    if (!value.empty()) app.type(field, value);
  }
  // Step 1 done with the demo back end: the shop form is up.
  std::shared_ptr<RegisterShopMessageVC> toShopForm(const std::string& password = "abc123") {
    app.type("phoneTextField", kNewPhone);
    press("AuthCodeButton");
    app.type("verificationCodeTextField", demo::demoAccount().smsCode);
    app.type("passwordTextField", password);
    tapAndWait("nextButtonClick:");
    auto form = app.screenAs<RegisterShopMessageVC>();
    EXPECT_TRUE(form) << app.outline();
    forget();
    return form;
  }
  // Empty arguments are skipped, so a field given "" stays blank, as the empty-field rows of the
  // shop table need.
  void fillShop(const std::string& shop, const std::string& address, const std::string& owner,
                const std::string& contact) {
    if (!shop.empty()) app.type("storeNameTextField", shop);
    if (!address.empty()) app.type("deatilsAddressTextField", address);
    if (!owner.empty()) app.type("nameTextField", owner);
    if (!contact.empty()) app.type("phoneNumTextField", contact);
  }
  // What the region picker leaves behind: every level stored, then the announcement.
  static void pickRegion(const std::string& text, const std::string& suffix) {
    auto& defaults = sys::UserDefaults::standard();
    for (const char* key : RegisterShopMessageVC::regionKeys()) defaults.setObject(key, std::string(key) + suffix);
    sys::NotificationCenter::defaultCenter().post("cityName", nullptr, Value{{"cityName", text}});
  }
};

// Tapping next by its view name while it takes no touches does nothing: no toast and no request.
TEST_F(RegistrationTest, StepOneLoadsWithBothButtonsTakingNoTouches) {
  auto screen = app.screenAs<RegisterVC>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "新用户注册");
  EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());
  EXPECT_FALSE(button("AuthCodeButton")->isUserInteractionEnabled());
  EXPECT_FALSE(button("nextButton")->isUserInteractionEnabled());
  tapAndWait("nextButton");
  EXPECT_TRUE(app.toastTexts().empty());
}

// The rows run in checking order (phone format, the number the code was asked for, empty code,
// four-digit code, network), so each refused row passes every earlier check.
struct StepOneCase {
  const char* name;
  const char* codePhone;  // the number the code was asked for; null: no code asked
  const char* phone;      // the number in the field at "next"
  const char* code;
  bool online;
  const char* toast;  // null: the code check is sent
};

void PrintTo(const StepOneCase& c, std::ostream* os) { *os << c.name; }

class RegistrationStepOneTest : public RegistrationTest, public ::testing::WithParamInterface<StepOneCase> {};

// With codePhone set, the code is asked for one number and the field is then retyped, giving the
// mismatch row; isNewPhone is expected to be "0" after next in every row, refused or sent.
TEST_P(RegistrationStepOneTest, ChecksInOrder) {
  const StepOneCase& c = GetParam();
  if (c.codePhone) {
    app.type("phoneTextField", c.codePhone);
    press("AuthCodeButton");
    retype("phoneTextField", c.phone);
  } else {
    app.type("phoneTextField", c.phone);
  }
  app.type("verificationCodeTextField", c.code);
  app.type("passwordTextField", "secret1");
  setOnline(c.online);
  forget();
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(sys::UserDefaults::standard().objectForKey("isNewPhone"), "0");
  if (c.toast) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(app.requests().empty());
    EXPECT_TRUE(app.screenAs<RegisterVC>());
    return;
  }
  // The check uses type "1"; after it the shop form holds the phone and the password from step
  // one.
  EXPECT_EQ(sent("app/Register/check_sms"),
            (std::vector<Fields>{{{"phone", c.phone}, {"type", "1"}, {"code", c.code}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证成功"});
  auto form = app.screenAs<RegisterShopMessageVC>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->phoneNumStr(), c.phone);
  EXPECT_EQ(form->passwordStr(), "secret1");
  EXPECT_EQ(form->title(), "注册店铺信息");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RegistrationStepOneTest,
    ::testing::Values(StepOneCase{"PhoneInvalid", nullptr, "18112345678", "1234", true, "请输入正确的手机号"},
                      StepOneCase{"NoCodeAsked", nullptr, kNewPhone, "1234", true,
                                  "输入的手机号与获取验证码的手机号不一致"},
                      StepOneCase{"PhoneChangedAfterCode", kNewPhone, "13912345679", "1234", true,
                                  "输入的手机号与获取验证码的手机号不一致"},
                      StepOneCase{"CodeEmpty", kNewPhone, kNewPhone, "", true, "请输入验证码"},
                      StepOneCase{"CodeOfThree", kNewPhone, kNewPhone, "123", true, "请输入完整的验证码"},
                      StepOneCase{"NoNetwork", kNewPhone, kNewPhone, "1234", false, "服务器无响应，请稍后重试"},
                      StepOneCase{"Sent", kNewPhone, kNewPhone, "1234", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused code request restores the button title and starts no countdown, yet the number is
// still remembered in statcPhoneNum, so next passes the number-match rule and sends the check.
TEST_F(RegistrationTest, ARefusedCodeRequestShowsItsMessageButRemembersTheNumber) {
  app.backend().answer("app/Register/send_sms", answer(0, "发送过于频繁"));
  app.type("phoneTextField", kNewPhone);
  press("AuthCodeButton");
  EXPECT_EQ(sent("app/Register/send_sms"), (std::vector<Fields>{{{"phone", kNewPhone}, {"type", "1"}}}));
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"发送过于频繁"});
  EXPECT_EQ(button("AuthCodeButton")->title(), "获取验证码");
  EXPECT_EQ(app.screenAs<RegisterVC>()->statcPhoneNum(), kNewPhone);
  app.type("verificationCodeTextField", "1234");
  app.type("passwordTextField", "secret1");
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(app.requestsTo("app/Register/check_sms").size(), 1u);
}

TEST_F(RegistrationTest, ARefusedCodeCheckStaysOnStepOne) {
  app.type("phoneTextField", kNewPhone);
  press("AuthCodeButton");
  app.type("verificationCodeTextField", "9999");
  app.type("passwordTextField", "secret1");
  forget();
  tapAndWait("nextButtonClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"验证码错误"});
  EXPECT_TRUE(app.screenAs<RegisterVC>());
}

// The code button becomes touchable at eleven digits, changing colour and image; the code field
// stops at four characters, and next needs six password characters and stops at twelve.
TEST_F(RegistrationTest, TypingLimitsAndButtonLooks) {
  auto code = button("AuthCodeButton");
  auto next = button("nextButton");
  app.type("phoneTextField", "1391234567");
  EXPECT_FALSE(code->isUserInteractionEnabled());
  EXPECT_EQ(code->titleColor(), ui::Color::fromRGB255(171, 171, 171));
  EXPECT_EQ(code->backgroundImage().name(), "获取验证码");
  app.type("phoneTextField", "89");  // the 11th is kept, the 12th dropped
  EXPECT_EQ(text("phoneTextField"), kNewPhone);
  EXPECT_TRUE(code->isUserInteractionEnabled());
  EXPECT_EQ(code->title(), "获取验证码");
  EXPECT_EQ(code->titleColor(), ui::Color::white());
  EXPECT_EQ(code->backgroundImage().name(), "下一步_默认");

  app.type("verificationCodeTextField", "12345");
  EXPECT_EQ(text("verificationCodeTextField"), "1234");

  app.type("passwordTextField", "abcde");
  EXPECT_FALSE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "保存修改_置灰");
  app.type("passwordTextField", "f");
  EXPECT_TRUE(next->isUserInteractionEnabled());
  EXPECT_EQ(next->backgroundImage().name(), "下一步_默认");
  app.type("passwordTextField", "ghijklm");  // the 12th is kept, the 13th dropped
  EXPECT_EQ(text("passwordTextField"), "abcdefghijkl");
  EXPECT_TRUE(next->isEnabled());  // only the touch flag moves
}

// Two flags move apart: isEnabled follows the 60-second countdown, while touch follows the field
// length. Deleting a digit resets the title at once, but the countdown keeps running and retitles
// the button at its next tick.
TEST_F(RegistrationTest, EditingThePhoneDuringTheCountdownKeepsTheButtonDisabled) {
  app.type("phoneTextField", kNewPhone);
  press("AuthCodeButton");
  auto code = button("AuthCodeButton");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"短信发送成功,请注意查收"});
  EXPECT_EQ(code->title(), "重新获取(59)");
  EXPECT_FALSE(code->isEnabled());
  ui::test::deleteBackward(*app.findAs<ui::TextField>("phoneTextField"));
  EXPECT_EQ(code->title(), "获取验证码");
  EXPECT_FALSE(code->isUserInteractionEnabled());
  EXPECT_FALSE(code->isEnabled());
  app.advance(1);
  EXPECT_EQ(code->title(), "重新获取(58)");
  app.advance(59);
  EXPECT_EQ(code->title(), "获取验证码");
  EXPECT_TRUE(code->isEnabled());
  EXPECT_FALSE(code->isUserInteractionEnabled());  // ten digits in the field
  app.type("phoneTextField", "8");
  EXPECT_TRUE(code->isUserInteractionEnabled());
}

// Back on step one dismisses the registration and ends signed out on the login screen.
TEST_F(RegistrationTest, BackDismissesTheRegistration) {
  app.tap("leftNavBtnClick:");
  app.runUntilIdle();
  expectSignedOutOnLogin();
}

// The shop rows also run in checking order; an owner name with a Latin letter or a space is
// refused like an empty one.
struct ShopCase {
  const char* name;
  const char* shop;
  const char* address;
  const char* owner;
  const char* contact;
  bool online;
  const char* toast;
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class ShopFormTest : public RegistrationTest, public ::testing::WithParamInterface<ShopCase> {};

// No region is picked: the region is not among these checks, and each row stops before any request
// is sent.
TEST_P(ShopFormTest, ChecksInOrder) {
  const ShopCase& c = GetParam();
  toShopForm();
  fillShop(c.shop, c.address, c.owner, c.contact);
  setOnline(c.online);
  tapAndWait("submitAuditClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
  EXPECT_TRUE(app.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ShopFormTest,
    ::testing::Values(ShopCase{"ShopNameEmpty", "", "幸福路1号", "李四", kNewPhone, true, "请输入店铺名称"},
                      ShopCase{"AddressEmpty", "新店", "", "李四", kNewPhone, true, "请输入详细地址"},
                      ShopCase{"OwnerEmpty", "新店", "幸福路1号", "", kNewPhone, true, "请输入正确的姓名"},
                      ShopCase{"OwnerWithLatin", "新店", "幸福路1号", "李a", kNewPhone, true, "请输入正确的姓名"},
                      ShopCase{"OwnerWithSpace", "新店", "幸福路1号", "李 四", kNewPhone, true, "请输入正确的姓名"},
                      ShopCase{"ContactInvalid", "新店", "幸福路1号", "李四", "1391234567", true, "请输入正确的手机号"},
                      ShopCase{"NoNetwork", "新店", "幸福路1号", "李四", kNewPhone, false, "服务器无响应，请稍后重试"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening the picker pushes it third on the stack (step one, form, picker) and blanks every region
// key, including values stored before.
TEST_F(RegistrationTest, TheRegionButtonOpensThePickerOnBlankKeys) {
  auto form = toShopForm();
  pickRegion("山东省", "-old");
  tapAndWait("locationClick:");
  EXPECT_TRUE(app.screenAs<regionpicker::ChooseCityVC>());
  EXPECT_EQ(form->navigationController()->viewControllers().size(), 3u);
  auto& defaults = sys::UserDefaults::standard();
  EXPECT_EQ(defaults.objectForKey("isNewPhone"), "0");
  for (const char* key : RegisterShopMessageVC::regionKeys()) EXPECT_EQ(defaults.objectForKey(key), "") << key;
}

// The request still carries the "-picked" values although reopening the picker blanked the keys,
// so the form keeps its own copy from the announcement; stored names map to request fields, for
// example county_name to "area".
TEST_F(RegistrationTest, RegistrationSendsTheRegionTheFormShows) {
  auto form = toShopForm("secret12");
  pickRegion("山东省济南市历城区", "-picked");
  EXPECT_EQ(form->cityNameLabel()->text(), "山东省济南市历城区");
  // The picker opened again and left without a pick: the keys are blank, the label unchanged.
  tapAndWait("locationClick:");
  form->navigationController()->popViewControllerAnimated(false);
  app.runUntilIdle();
  forget();
  fillShop("新店", "幸福路1号", "李四", "13412345678");
  tapAndWait("submitAuditClick:");
  auto requests = sent("app/Register/register");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"phone", kNewPhone},
                                 {"pwd", "secret12"},
                                 {"shop_name", "新店"},
                                 {"province_id", "province_id-picked"},
                                 {"province", "province_name-picked"},
                                 {"city_id", "city_id-picked"},
                                 {"city", "city_name-picked"},
                                 {"area_id", "county_id-picked"},
                                 {"area", "county_name-picked"},
                                 {"town_id", "town_id-picked"},
                                 {"town", "town_name-picked"},
                                 {"village_id", "village_id-picked"},
                                 {"village", "village_name-picked"},
                                 {"true_name", "李四"},
                                 {"tel_phone", "13412345678"},
                                 {"areainfo", "幸福路1号"}}));
}

// Walks the picker's five levels, choosing row 0 at each but the last, where row 1 is taken; after
// the last level the picker returns to the form, whose label joins the five names.
TEST_F(RegistrationTest, TheRegionPickedInThePickerIsSent) {
  auto form = toShopForm();
  tapAndWait("locationClick:");
  for (int step = 0; step < 5; ++step) {
    app.selectRow(0, step == 4 ? 1 : 0);
    app.runUntilIdle();
  }
  ASSERT_EQ(app.screenAs<RegisterShopMessageVC>(), form) << app.outline();
  EXPECT_EQ(form->cityNameLabel()->text(), "河南省郑州市中牟县官渡镇官渡村");
  forget();
  fillShop("新店", "幸福路1号", "李四", kNewPhone);
  tapAndWait("submitAuditClick:");
  auto requests = sent("app/Register/register");
  ASSERT_EQ(requests.size(), 1u);
  Fields region;
  for (const char* key : {"province", "city", "area", "town", "village"}) region[key] = requests[0][key];
  EXPECT_EQ(region, (Fields{{"province", "河南省"},
                            {"city", "郑州市"},
                            {"area", "中牟县"},
                            {"town", "官渡镇"},
                            {"village", "官渡村"}}));
  for (const char* key : {"province_id", "city_id", "area_id", "town_id", "village_id"})
    EXPECT_FALSE(requests[0][key].empty()) << key;
}

// Keys holding "earlier" are ignored without a "cityName" announcement, which fits the form
// copying values only when one arrives; six of the region fields are sampled.
TEST_F(RegistrationTest, WithoutAnAnnouncedRegionTheRegionIsSentEmpty) {
  auto& defaults = sys::UserDefaults::standard();
  for (const char* key : RegisterShopMessageVC::regionKeys()) defaults.setObject(key, "earlier");
  toShopForm();
  fillShop("新店", "幸福路1号", "李四", kNewPhone);
  tapAndWait("submitAuditClick:");
  auto requests = sent("app/Register/register");
  ASSERT_EQ(requests.size(), 1u);
  for (const char* key : {"province_id", "province", "city", "area", "town_id", "village"})
    EXPECT_EQ(requests[0][key], "") << key;
}

// Success dismisses the whole registration stack, leaving nothing presented over the root, and the
// user signed out on the login screen.
TEST_F(RegistrationTest, ASuccessDismissesTheWholeStackAndLeavesTheUserSignedOut) {
  toShopForm();
  pickRegion("山东省", "");
  fillShop("新店", "幸福路1号", "李四", kNewPhone);
  tapAndWait("submitAuditClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"注册成功，请登录"});
  expectSignedOutOnLogin();
  EXPECT_FALSE(app.window().rootViewController()->presentedViewController());
}

// A refused registration toasts the server's message and stays on the shop form.
TEST_F(RegistrationTest, ARefusedRegistrationShowsItsMessageAndStays) {
  app.backend().answer("app/Register/register", answer(0, "店铺名称已存在"));
  toShopForm();
  fillShop("新店", "幸福路1号", "李四", kNewPhone);
  tapAndWait("submitAuditClick:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"店铺名称已存在"});
  EXPECT_TRUE(app.screenAs<RegisterShopMessageVC>());
}

// Back from the shop form keeps step one's typed number and its remembered code number.
TEST_F(RegistrationTest, BackFromTheShopFormKeepsStepOne) {
  toShopForm();
  app.tap("leftNavBtnClick:");
  auto step = app.screenAs<RegisterVC>();
  ASSERT_TRUE(step);
  EXPECT_EQ(text("phoneTextField"), kNewPhone);
  EXPECT_EQ(step->statcPhoneNum(), kNewPhone);
}

}  // namespace
