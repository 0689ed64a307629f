/*
 * Lays out the settings screen in viewDidLoad and handles its controls. The push switch starts on,
 * then takes the stored push flag when one exists. Each change registers or unregisters remote
 * notifications and stores "1" or "0". Logout posts to "app/user/logout" and ends in showLogin on
 * success, refusal and failure alike. showLogin clears the stored sign-in and presents sign-in
 * only when that clearing reports success.
 */
#include "account/SettingVC.h"

#include "account/AboutUsVC.h"
#include "account/AccountForm.h"
#include "account/FeedBackVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/LoginChecks.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

namespace account {

void SettingVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("设置");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());

  addLabel(*root, nullptr, {20, 74, w - 100, 44}, "消息推送");
  auto push = screenparts::addPart<ui::Switch>(*root, handSwitch_, "handSwitch", ui::Rect{w - 71, 81, 51, 31});
  // On by default, so a device with no stored flag shows push as on.
  push->setOn(true);
  screenparts::onControlEvent(*push, selfAs<SettingVC>(), "switchPush:", &SettingVC::switchPush,
                              ui::ControlEvent::ValueChanged);
  addButton(*root, *this, "opinionRow", {0, 124, w, 44}, "意见反馈", "opinionClick:", &SettingVC::opinionClick)
      ->setTitleColor(ui::Color::darkGrey());
  addButton(*root, *this, "aboutRow", {0, 174, w, 44}, "关于我们", "aboutUs:", &SettingVC::aboutUs)
      ->setTitleColor(ui::Color::darkGrey());
  auto logout =
      addButton(*root, *this, "loginButton", {20, 250, w - 40, 44}, "退出登录", "loginOut:", &SettingVC::loginOut);
  logout->setTitleColor(ui::Color::white());
  logout->setBackgroundImage(ui::Image::named("下一步_默认"));
  loginButton_ = logout;

  const Value flag = core::SaveInfo::shareSaveInfo().pushFlag();
  // Any non-null stored flag decides the switch: a nonzero integer value means on, so "0" turns it
  // off.
  if (!flag.is_null()) push->setOn(sys::intValue(flag) != 0);
  // The second named image is used only for the highlighted state. The normal state keeps the
  // image set above.
  logout->setBackgroundImage(ui::Image::named("下一步_置灰"), ui::ControlState::Highlighted);
}

void SettingVC::switchPush(ui::Control&) {
  auto push = handSwitch();
  if (!push) return;
  if (push->isOn()) openPush();
  else closePush();
  // The stored flag is read back from the switch after the registration call, so it matches what
  // the switch now shows.
  core::SaveInfo::shareSaveInfo().setPushFlag(push->isOn() ? "1" : "0");
}

void SettingVC::openPush() { ui::Application::shared().registerForRemoteNotifications(); }

void SettingVC::closePush() { ui::Application::shared().unregisterForRemoteNotifications(); }

void SettingVC::opinionClick(ui::Button*) {
  if (auto nav = navigationController()) nav->pushViewController(std::make_shared<FeedBackVC>(), true);
}

void SettingVC::aboutUs(ui::Button*) {
  if (auto nav = navigationController()) nav->pushViewController(std::make_shared<AboutUsVC>(), true);
}

void SettingVC::loginOut(ui::Button*) { sendRequestData(); }

void SettingVC::sendRequestData() {
  auto& info = core::SaveInfo::shareSaveInfo();
  auto self = selfAs<SettingVC>();
  // The token and phone are sent as text values and the user id as text. Together with the flag
  // below, the call is attempted without the network check, so being offline ends in onFailure and
  // still reaches showLogin.
  core::Call(self, "app/user/logout",
             Value{{"token", sys::textValue(info.token())},
                   {"phone", sys::textValue(info.loginName())},
                   {"user_id", info.userIdText()}})
      .skipNetworkCheck()
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess(self, &SettingVC::showLogin)
      .onRefused([this](const Value&) {
        // A refusal shows the failure toast and then still goes on to the login screen.
        screenparts::showToast("请求失败");
        showLogin();
      })
      .onFailure(self, &SettingVC::showLogin)
      .send();
}

void SettingVC::showLogin() {
  // If clearing the stored sign-in fails, a toast is shown and the user stays on this screen.
  if (!core::SaveInfo::shareSaveInfo().logout()) {
    screenparts::showToast(core::kLogoutNotStoredText);
    return;
  }
  core::presentSignIn(shared_from_this());
}

}  // namespace account
