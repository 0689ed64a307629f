#pragma once
// Class-level helpers the screens share: the network check, view factories, input checks,
// the region-key reset, the customer-service call and delayed execution.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {
class TableView;
class WebView;
class TextField;
class ScrollView;
class PageControl;
class Slider;
}  // namespace ui

namespace screenparts {

class GHControl {
 public:
  // Whether a network is present: the no-network flag (NetworkPresence) is clear.
  static bool isExistNetwork();

  // Any number of lines, left-aligned, clear background, system font of that size, black text,
  // word wrapping, shrinking the font to fit the width.
  static std::shared_ptr<ui::Label> createLabelWithFrame(const ui::Rect& frame, int fontSize, const std::string& text);
  // Custom button: grey normal title, the named image as normal background, `handler` registered
  // as `target`'s `action` on touch-up-inside.
  static std::shared_ptr<ui::Button> createButtonWithFrame(const ui::Rect& frame, const std::string& imageName,
                                                           const void* target, const std::string& action,
                                                           ui::Control::ActionHandler handler,
                                                           const std::string& title);
  // Shows the named image and takes touches.
  static std::shared_ptr<ui::ImageView> createImageViewWithFrame(const ui::Rect& frame, const std::string& imageName);

  // A mainland mobile number: 11 characters matching one of the three carriers' prefix patterns.
  static bool lengalPhoneNumber(const std::string& text);
  // Not empty and only Chinese characters U+4E00..U+9FA5 (the check of a person's name).
  static bool validateIdentityCard(const std::string& text);
  // A new empty, clear footer view: no separator lines below the last row.
  static void setExtraCellLineHidden(ui::TableView& table);
  // Sets the ten region keys of the user defaults to the empty text.
  static void defultsForEmpty();
  // A web view (not shown by itself) loading "tel:" and the customer-service number.
  static std::shared_ptr<ui::WebView> makeTelPhoneNum();
  // Runs the callback on the main queue after the delay.
  static void performBlockOnMainThread(std::function<void()> block, float delaySeconds);

  // Not used by any screen.
  static std::string platformString();
  static std::shared_ptr<ui::View> viewWithFrame(const ui::Rect& frame);
  static std::shared_ptr<ui::TextField> createTextFieldWithFrame(const ui::Rect& frame, const std::string& placeholder,
                                                                 bool passWord,
                                                                 const std::shared_ptr<ui::View>& leftImageView,
                                                                 const std::shared_ptr<ui::View>& rightImageView,
                                                                 int fontSize);
  static std::shared_ptr<ui::TextField> createTextFieldWithFrame(const ui::Rect& frame, const std::string& placeholder,
                                                                 bool passWord,
                                                                 const std::shared_ptr<ui::View>& leftImageView,
                                                                 const std::shared_ptr<ui::View>& rightImageView,
                                                                 int fontSize, const std::string& backgRoundImageName);
  static std::shared_ptr<ui::ScrollView> makeScrollViewWithFrame(const ui::Rect& frame, const ui::Size& contentSize);
  static std::shared_ptr<ui::PageControl> makePageControlWithFram(const ui::Rect& frame);
  // The thumb is always "qiu"; the image argument is not used.
  static std::shared_ptr<ui::Slider> makeSliderWithFrame(const ui::Rect& frame, const ui::Image& image);
  // Local time as "HH:mm".
  static std::string stringFromDateWithHourAndMinute(double secondsSince1970);
  // 64 on system version 7.0 and later, else 44.
  static double isIOS7();
  // The text's integer value as seconds since 1970, local time "yyyy-MM-dd HH:mm:ss".
  static std::string stringDateWithTimeInterval(const std::string& seconds);
  static double textHeightWithString(const std::string& text, double width, double fontSize);
  static ui::Image getLocalPngImge(const std::string& name);
  static ui::Image getLocalJPGImage(const std::string& name);
  // The text's integer value plus one, as text.
  static std::string addOneByIntegerString(const std::string& text);
  static void performBlockOnGlobalThread(std::function<void()> block, float delaySeconds);
  // Always false: the network status is never recorded as Wi-Fi.
  static bool isNetworkWIFI();

  // An instance property nothing uses.
  const ui::Image& image_return() const { return image_return_; }
  void setImage_return(const ui::Image& image) { image_return_ = image; }

 private:
  ui::Image image_return_;
};

}  // namespace screenparts
