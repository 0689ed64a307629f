/*
 * Shows the account page from the values the opener set before the push, and replaces the avatar
 * with a picture the user picks. The avatar row opens an action sheet, and the tapped index
 * chooses the camera or the library for an image picker. The picked image is uploaded to
 * "app/image/upload_avatar", its answered address is stored, and the image is shown in the head
 * view. The stored avatar address is loaded again on each appearance. The password row and the
 * bound-phone row push their change screens; the bound-phone row does so only when phoneNum_ holds
 * a whole number.
 */
#include "account/MineAccountVC.h"

#include <algorithm>

#include "account/AccountForm.h"
#include "account/ChangePasswordVC.h"
#include "account/ChangePhoneNumVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/net/RequestCenter.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"

namespace account {

namespace {

// A whole mobile number: eleven digits (not a masked text).
bool isWholeBoundNumber(const std::string& text) {
  // A masked number has the right length but fails on its non-digit characters. An empty phoneNum_
  // fails on the length test.
  if (text.size() != kPhoneLength) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void MineAccountVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  screenparts::addPart<ui::ImageView>(*root, headImageView_, "headImageView", ui::Rect{w - 90, 74, 60, 60});
  addButton(*root, *this, "avatarRow", {0, 69, w, 70}, "头像", "change_user_icon:", &MineAccountVC::change_user_icon)
      ->setTitleColor(ui::Color::darkGrey());
  addLabel(*root, nullptr, {20, 150, 80, 40}, "账户名");
  accountName_ = addLabel(*root, "accountName", {100, 150, w - 120, 40}, "");
  addLabel(*root, nullptr, {20, 190, 80, 40}, "店铺名称");
  shopName_ = addLabel(*root, "shopName", {100, 190, w - 120, 40}, "");
  addButton(*root, *this, "loginPasswordRow", {0, 240, w, 44}, "修改登录密码",
            "loginPasswordClick:", &MineAccountVC::loginPasswordClick)
      ->setTitleColor(ui::Color::darkGrey());
  addButton(*root, *this, "bindPhoneRow", {0, 290, w / 2, 44}, "绑定手机",
            "bindPhoneClick:", &MineAccountVC::bindPhoneClick)
      ->setTitleColor(ui::Color::darkGrey());
  bindPhoneNum_ = addLabel(*root, "bindPhoneNum", {w / 2, 290, w / 2 - 20, 44}, "");
}

void MineAccountVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("我的账户");
  buildLayout();
  if (auto l = accountName()) l->setText(accountNameStr_);
  if (auto l = shopName()) l->setText(shopNameStr_);
  if (auto l = bindPhoneNum()) l->setText(bindPhoneNumStr_);
  if (auto head = headImageView()) {
    // Half the width makes the view a circle. With the 60-point frame set in buildLayout, the
    // radius is 30.
    head->layer().cornerRadius = head->frame().width() / 2;
    head->setClipsToBounds(true);
    // The opener's image shows until viewWillAppear loads the stored address.
    head->setImage(image_);
  }
}

void MineAccountVC::viewWillAppear(bool animated) {
  RootVC::viewWillAppear(animated);
  const Value url = core::SaveInfo::shareSaveInfo().userImageUrl();
  // With no stored address, the head view keeps the image it already shows.
  if (url.is_null()) return;
  if (auto head = headImageView()) ui::ImageLoader::shared().load(head, sys::textValue(url), "商品默认图");
}

void MineAccountVC::leftNavBtnClick(ui::Button& sender) { RootVC::leftNavBtnClick(sender); }

void MineAccountVC::change_user_icon(ui::Button*) {
  auto sheet = std::make_shared<ui::ActionSheet>("选择方式", selfAs<ui::ActionSheetDelegate>(), "取消", "",
                                                 std::vector<std::string>{"相机", "相册"});
  sheet->showInView(view());
}

void MineAccountVC::clickedButtonAtIndex(ui::ActionSheet&, int index) {
  // Index 2 is the cancel button, so no picker is built.
  if (index == 2) return;
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(selfAs<ui::ImagePickerDelegate>());
  // The picture goes to the upload and the head view: no more pixels than they need.
  ui::Size pixels = core::RequestCenter::kUploadImageSize;
  if (auto head = headImageView()) {
    const ui::Size shown = ui::ImageLoader::pixelsFor(*head);
    // Each side takes the larger of the upload size and the head view's pixel size. The picture is
    // then large enough for both uses.
    pixels = {std::max(pixels.width, shown.width), std::max(pixels.height, shown.height)};
  }
  picker->setPickedImageSize(pixels);
  // The camera is used only for index 0 when a front camera exists. Otherwise the picker keeps its
  // default source.
  if (index == 0 && ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::Front))
    picker->setSourceType(ui::ImagePickerSourceType::Camera);
  presentViewController(picker, true);
}

void MineAccountVC::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) {
  const ui::Image picked = info.originalImage;
  // The picker is dismissed before the upload starts, so the upload runs after the picker has
  // gone.
  picker.dismissViewControllerAnimated(true);
  core::Call(shared_from_this(), "app/image/upload_avatar")
      .image(picked)
      .skipNetworkCheck()
      .onSuccess([this, picked](const Value& answer) {
        screenparts::showToast("头像上传成功");
        const Value& path = sys::member(sys::member(answer, "data"), "img_path");
        // No usable address (null, or anything but an http(s) address) removes the stored one.
        core::SaveInfo::shareSaveInfo().storeAnsweredAvatar(path);
        // The picked image is shown even when the answered address was not usable and the stored
        // one was removed.
        showUploaded(picked);
      })
      .onFailure([](const core::CallFailure& failure) {
        // After the request layer's own toast; an empty answer is not an upload failure.
        if (failure.kind != core::CallFailure::Kind::EmptyAnswer) screenparts::showToast("头像上传失败");
      })
      .send();
}

void MineAccountVC::showUploaded(const ui::Image& picked) {
  auto head = headImageView();
  if (!head) return;
  // A load of the earlier address still under way must not replace the new picture.
  ui::ImageLoader::shared().cancel(*head);
  head->setImage(picked);
}

void MineAccountVC::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void MineAccountVC::loginPasswordClick(ui::Button*) {
  // The flag is set on this screen before the push.
  setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(std::make_shared<ChangePasswordVC>(), true);
}

void MineAccountVC::bindPhoneClick(ui::Button*) {
  setHidesBottomBarWhenPushed(true);
  // phoneNum_ comes from MineVC's last account answer. It is empty or malformed if that answer
  // never came.
  if (!isWholeBoundNumber(phoneNum_)) {
    screenparts::showToast("未获取到绑定手机号，请稍后重试");
    return;
  }
  auto change = std::make_shared<ChangePhoneNumVC>();
  // The change screen gets the last 4 characters of the shown, masked number and the whole number.
  change->setPhoneNumStr(lastCharacters(bindPhoneNumStr_, 4));
  change->setAccountNameStr(phoneNum_);
  if (auto nav = navigationController()) nav->pushViewController(change, true);
}

}  // namespace account
