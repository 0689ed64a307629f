#pragma once
// The account page: the masked phone as the account name, the shop name, the bound phone and the
// avatar, which the user replaces with a picture from the camera or the library, uploaded at once.
// It leads to the password change and the change of the bound phone.
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImagePicker.h"
#include "screenparts/RootVC.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace account {

class MineAccountVC : public screenparts::RootVC, public ui::ActionSheetDelegate, public ui::ImagePickerDelegate {
 public:
  // Set by the opener before the push.
  const std::string& accountNameStr() const { return accountNameStr_; }
  void setAccountNameStr(const std::string& s) { accountNameStr_ = s; }
  const std::string& shopNameStr() const { return shopNameStr_; }
  void setShopNameStr(const std::string& s) { shopNameStr_ = s; }
  const std::string& bindPhoneNumStr() const { return bindPhoneNumStr_; }
  void setBindPhoneNumStr(const std::string& s) { bindPhoneNumStr_ = s; }
  const std::string& phoneNum() const { return phoneNum_; }
  void setPhoneNum(const std::string& s) { phoneNum_ = s; }
  const ui::Image& image() const { return image_; }
  void setImage(const ui::Image& i) { image_ = i; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void leftNavBtnClick(ui::Button& sender) override;

  void change_user_icon(ui::Button* sender);
  void loginPasswordClick(ui::Button* sender);
  void bindPhoneClick(ui::Button* sender);

  // Action sheet: 0 "相机", 1 "相册", 2 "取消".
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  std::shared_ptr<ui::ImageView> headImageView() const { return headImageView_.lock(); }
  std::shared_ptr<ui::Label> accountName() const { return accountName_.lock(); }
  std::shared_ptr<ui::Label> shopName() const { return shopName_.lock(); }
  std::shared_ptr<ui::Label> bindPhoneNum() const { return bindPhoneNum_.lock(); }

 private:
  void buildLayout();
  void showUploaded(const ui::Image& picked);

  std::string accountNameStr_;
  std::string shopNameStr_;
  std::string bindPhoneNumStr_;
  std::string phoneNum_;
  ui::Image image_;
  std::weak_ptr<ui::ImageView> headImageView_;
  std::weak_ptr<ui::Label> accountName_;
  std::weak_ptr<ui::Label> shopName_;
  std::weak_ptr<ui::Label> bindPhoneNum_;
};

}  // namespace account
