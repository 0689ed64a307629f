/*
 * Collects a shop's name, region, detailed address, owner and contact phone, and posts them with
 * phoneNumStr_ and passwordStr_ to "app/Register/register". The region comes from the region
 * picker that locationClick pushes. The picker's "cityName" notification sets the region label and
 * makes cityName copy the values named by regionKeys() from user defaults into region_.
 * submitAuditClick lets checkShopForm refuse the four typed texts, adds the region values under
 * their back-end names, and dismisses the flow only on an answer with code 1. A tap anywhere on
 * the view resigns every field.
 */
#include "account/RegisterShopMessageVC.h"

#include "account/AccountForm.h"
#include "logic/core/net/Call.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "regionpicker/ChooseCityVC.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"
#include "screenparts/Wiring.h"

namespace account {

const std::array<const char*, 10>& RegisterShopMessageVC::regionKeys() {
  // Each of the five levels has an id key followed by its name key. Positions here must match
  // kParams in submitAuditClick and the order of region_.
  static const std::array<const char*, 10> keys = {"province_id", "province_name", "city_id", "city_name",
                                                   "county_id",   "county_name",   "town_id", "town_name",
                                                   "village_id",  "village_name"};
  return keys;
}

void RegisterShopMessageVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  // The empty weak delegate leaves every field without a delegate.
  std::weak_ptr<ui::TextFieldDelegate> none;
  storeNameTextField_ = addField(*root, "storeNameTextField", {20, 84, w - 40, 40}, "请输入店铺名称", none);
  auto region = addLabel(*root, "cityName", {20, 134, w - 110, 40}, "请选择所在地区");
  cityName_ = region;
  auto pick = addButton(*root, *this, "locationButton", {w - 90, 134, 70, 40}, "选择地区",
                        "locationClick:", &RegisterShopMessageVC::locationClick);
  pick->setTitleColor(ui::Color::darkGrey());
  deatilsAddressTextField_ = addField(*root, "deatilsAddressTextField", {20, 184, w - 40, 40}, "请输入详细地址", none);
  nameTextField_ = addField(*root, "nameTextField", {20, 234, w - 40, 40}, "请输入店主姓名", none);
  auto phone = addField(*root, "phoneNumTextField", {20, 284, w - 40, 40}, "请输入联系电话", none);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  phoneNumTextField_ = phone;
  auto submit = addButton(*root, *this, "submitButton", {20, 344, w - 40, 44}, "提交审核",
                          "submitAuditClick:", &RegisterShopMessageVC::submitAuditClick);
  submit->setTitleColor(ui::Color::white());
  submit->setBackgroundImage(ui::Image::named("下一步_默认"));
}

void RegisterShopMessageVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("注册店铺信息");
  buildLayout();
  auto self = selfAs<RegisterShopMessageVC>();
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  screenparts::onGesture(*tap, self, "takeTheKeyboard", &RegisterShopMessageVC::takeTheKeyboard);
  view()->addGestureRecognizer(tap);
  // The observation stays in cityObserver_ for as long as this screen holds it. Each pick in the
  // region picker calls cityName.
  cityObserver_ = screenparts::observe("cityName", self, &RegisterShopMessageVC::cityName);
}

void RegisterShopMessageVC::takeTheKeyboard() {
  resignAll({storeNameTextField(), deatilsAddressTextField(), nameTextField(), phoneNumTextField()});
}

void RegisterShopMessageVC::locationClick(ui::Button*) {
  screenparts::GHControl::defultsForEmpty();
  // The flag is written before the picker is pushed, so the picker sees it when it loads.
  sys::UserDefaults::standard().setObject("isNewPhone", "0");
  if (auto nav = navigationController()) nav->pushViewController(std::make_shared<regionpicker::ChooseCityVC>(), true);
}

void RegisterShopMessageVC::cityName(const sys::Notification& notification) {
  if (auto label = cityNameLabel()) label->setText(sys::memberText(notification.userInfo, "cityName"));
  // The picker has stored every level before it announces the pick.
  auto& defaults = sys::UserDefaults::standard();
  // Position i of region_ takes the default stored under regionKeys()[i].
  for (size_t i = 0; i < region_.size(); ++i) region_[i] = sys::textValue(defaults.objectForKey(regionKeys()[i]));
}

void RegisterShopMessageVC::submitAuditClick(ui::Button*) {
  const std::string shopName = fieldText(storeNameTextField());
  const std::string address = fieldText(deatilsAddressTextField());
  const std::string owner = fieldText(nameTextField());
  const std::string contact = fieldText(phoneNumTextField());
  // Only the four typed texts are checked here, not the region values.
  if (auto refusal = checkShopForm(shopName, address, owner, contact)) {
    screenparts::showToast(refusalText(*refusal));
    return;
  }
  Value params{{"phone", phoneNumStr_}, {"pwd", passwordStr_},  {"shop_name", shopName},
               {"true_name", owner},    {"tel_phone", contact}, {"areainfo", address}};
  // Back-end names of the region values, in the order of regionKeys().
  static const char* const kParams[] = {"province_id", "province", "city_id", "city",       "area_id",
                                        "area",        "town_id",  "town",    "village_id", "village"};
  // The names go position by position. For example, index 4, stored as "county_id", is sent as
  // "area_id", and index 5, "county_name", is sent as "area".
  for (size_t i = 0; i < region_.size(); ++i) params[kParams[i]] = region_[i];

  sendShowingEveryAnswer(selfAs<RegisterShopMessageVC>(), "app/Register/register", std::move(params),
                         [](RegisterShopMessageVC& s, const Value& answer) {
                           // Any code other than 1 leaves the form on screen for another try.
                           if (sys::intValue(sys::member(answer, "code")) != 1) return;
                           // The dismissal goes through the navigation controller, which ends the
                           // whole registration flow.
                           if (auto nav = s.navigationController()) nav->dismissViewControllerAnimated(true);
                         });
}

}  // namespace account
