/*
 * Edits the user's receiving address. viewDidLoad builds the form, wires the save button and
 * subscribes to the region picker's notification, and only then loads the current address. The
 * editor keeps two optional regions: the one loaded with the address and the one picked here
 * through chooseCity and the notification. regionToSend prefers the picked one. A save checks the
 * three texts, sends the edit with that region and, if it passes, posts the change notification
 * and pops the editor.
 */
#include "shopping/ReceiveAddressVC.h"

#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "regionpicker/ChooseCityVC.h"
#include "screenparts/ButtonBlock.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/AddressForm.h"

namespace shopping {

void ReceiveAddressVC::buildLayout() {
  // Rows are 45 points apart from y 80. Each has an 80-wide caption at x 15 and an input from x 95
  // to 15 short of the right edge; on a 375-wide screen a field is 265 wide.
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(screenparts::kPaleBackground);

  auto caption = [&](const char* text, double y) {
    auto l = std::make_shared<ui::Label>(ui::Rect(15, y, 80, 44));
    l->setText(text);
    l->setFont(ui::Font::systemFont(15));
    root->addSubview(l);
  };
  auto field = [&](const char* outlet, double y, const char* placeholder) {
    auto f = std::make_shared<ui::TextField>();
    f->setFrame(ui::Rect(95, y, w - 110, 44));
    f->setOutletName(outlet);
    f->setPlaceholder(placeholder);
    f->setFont(ui::Font::systemFont(15));
    root->addSubview(f);
    return f;
  };
  caption("收货人", 80);
  // The members are weak, so the view hierarchy is what keeps these inputs alive.
  getCargoNameTextField_ = field("getCargoNameTextField", 80, "请输入收货人姓名");
  caption("联系电话", 125);
  auto phone = field("getCargoPhoneTextField", 125, "请输入联系电话");
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  getCargoPhoneTextField_ = phone;

  caption("所在地区", 170);
  // The region label ends 55 short of the right edge to leave room for the 45-wide choose button
  // at w - 55.
  auto region = std::make_shared<ui::Label>(ui::Rect(95, 170, w - 150, 44));
  region->setOutletName("receiveAddressCityName");
  region->setFont(ui::Font::systemFont(15));
  region->setNumberOfLines(2);
  root->addSubview(region);
  receiveAddressCityName_ = region;
  auto choose = std::make_shared<ui::Button>(ui::Rect(w - 55, 170, 45, 44));
  choose->setTitle("选择");
  choose->setTitleColor(ui::Color::darkGrey());
  screenparts::onTap(*choose, selfAs<ReceiveAddressVC>(), "chooseCity:", &ReceiveAddressVC::chooseCity);
  root->addSubview(choose);

  caption("详细地址", 215);
  getCargoAddressTextField_ = field("getCargoAddressTextField", 215, "请输入详细地址");

  // The button is only placed here; viewDidLoad attaches its press handler.
  auto submit = std::make_shared<ui::Button>(ui::Rect(15, 290, w - 30, 44));
  submit->setOutletName("submitAuditButton");
  submit->setTitle("保存");
  submit->setTitleColor(ui::Color::white());
  submit->setBackgroundColor(screenparts::kPriceRed);
  root->addSubview(submit);
  submitAuditButton_ = submit;
}

void ReceiveAddressVC::viewDidLoad() {
  RootVC::viewDidLoad();
  buildLayout();
  setTitle("收货地址");
  auto self = selfAs<ReceiveAddressVC>();
  if (auto submit = submitAuditButton()) {
    screenparts::setOnButtonPressedHandler(*submit, self, &ReceiveAddressVC::submitAuditButtonClick);
  }
  // Subscribing before the load means a region picked while the request is out is still caught;
  // the token stays in regionObserver_.
  regionObserver_ = screenparts::observe(core::region::kReceiveAddressCityNameNotification, self,
                                         &ReceiveAddressVC::receiveAddressCityName);
  sendRequestAddressData();
}

void ReceiveAddressVC::sendRequestAddressData() {
  auto self = selfAs<ReceiveAddressVC>();
  core::Call(self, kUserAddressPath, Value{{"user_id", core::SaveInfo::shareSaveInfo().userIdText()}})
      .onSuccess(self, &ReceiveAddressVC::showAddress)
      .send();
}

void ReceiveAddressVC::showAddress(const Value& answer) {
  const Value& data = sys::member(answer, "data");
  if (auto f = getCargoNameTextField()) f->setText(sys::memberText(data, "true_name"));
  if (auto f = getCargoPhoneTextField()) f->setText(sys::memberText(data, "mob_phone"));
  // The loaded region is kept even when a picked one hides it, so a save can fall back to it.
  loadedRegion_ = regionOfAddress(data);
  // A region picked meanwhile stays what the label shows and the save sends.
  if (pickedRegion_) return;
  if (auto l = receiveAddressCityName()) l->setText(sys::memberText(data, "area_info"));
}

void ReceiveAddressVC::chooseCity(ui::Button&) {
  screenparts::GHControl::defultsForEmpty();
  isReceiveAddressClick_ = true;
  auto picker = std::make_shared<regionpicker::ChooseCityVC>();
  picker->setIsReceiveAddressClick(true);
  // Without a navigation controller the picker is created but never shown.
  if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void ReceiveAddressVC::receiveAddressCityName(const sys::Notification& notification) {
  if (auto l = receiveAddressCityName()) {
    // The label text is read from userInfo under the notification's own name.
    l->setText(sys::memberText(notification.userInfo, core::region::kReceiveAddressCityNameNotification));
  }
  // The picker has just stored every level of the picked region.
  pickedRegion_ = core::region::storedRegion();
}

core::region::Region ReceiveAddressVC::regionToSend() const {
  // Picked takes precedence over loaded; with neither (for example, a failed load and no pick), an
  // empty Region is sent.
  if (pickedRegion_) return *pickedRegion_;
  if (loadedRegion_) return *loadedRegion_;
  return {};
}

void ReceiveAddressVC::submitAuditButtonClick() { sendRequestData(); }

void ReceiveAddressVC::sendRequestData() {
  // A field that no longer exists counts as empty text, so the check reports it rather than
  // crashing.
  auto text = [](const std::shared_ptr<ui::TextField>& f) { return f ? f->text() : std::string(); };
  const std::string name = text(getCargoNameTextField());
  const std::string phone = text(getCargoPhoneTextField());
  const std::string address = text(getCargoAddressTextField());
  const AddressInputProblem problem = checkAddressInput(name, phone, address);
  // Any reported problem shows its text and stops the save before any request goes out.
  if (problem != AddressInputProblem::None) {
    screenparts::showToast(problemText(problem));
    return;
  }
  core::Call(shared_from_this(), kEditAddressPath,
             editAddressParams(core::SaveInfo::shareSaveInfo().userIdText(), regionToSend(), name, phone, address))
      .onSuccess([this](const Value&) {
        // The notification goes out, with this editor as sender, before the editor pops.
        sys::NotificationCenter::defaultCenter().post(kAddressChangedNotification, this);
        popView();
      })
      .onRefused([](const Value&) { screenparts::showToast("修改失败，请稍后再试"); })
      .send();
}

void ReceiveAddressVC::popView() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace shopping
