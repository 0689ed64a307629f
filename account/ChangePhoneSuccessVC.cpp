/*
 * Shows the success message of the phone change, with one button that pops the navigation stack to
 * its root. The button is created by addPart with the firstViewButton_ member. Its press handler
 * is wired to firstViewButtonClick.
 */
#include "account/ChangePhoneSuccessVC.h"

#include "account/AccountForm.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

namespace account {

void ChangePhoneSuccessVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("修改绑定手机");
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  addLabel(*root, nullptr, {20, 100, w - 40, 40}, "绑定手机修改成功")->setTextAlignment(ui::TextAlignment::Center);
  auto button =
      screenparts::addPart<ui::Button>(*root, firstViewButton_, "firstViewButton", ui::Rect{20, 160, w - 40, 44});
  button->setTitle("返回个人中心");
  button->setTitleColor(ui::Color::white());
  button->setBackgroundImage(ui::Image::named("下一步_默认"));
  screenparts::setOnButtonPressedHandler(*button, selfAs<ChangePhoneSuccessVC>(),
                                         &ChangePhoneSuccessVC::firstViewButtonClick);
}

void ChangePhoneSuccessVC::firstViewButtonClick() {
  // Pops every screen above the root, so the earlier steps of the phone change are not returned
  // to.
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace account
