/*
 * Helper bodies for the screens' shared class: each builds and configures a platform view, wraps a
 * core check or setting, or schedules a callback, and none keeps state between calls. The only
 * shared piece is the local formatter that turns seconds since 1970 into local-time text for the
 * two date helpers. The instance property declared with the class is not touched here.
 */
#include "screenparts/GHControl.h"

#include <ctime>

#include "logic/core/Config.h"
#include "logic/core/TextRules.h"
#include "logic/core/net/NetworkPresence.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"

namespace screenparts {

namespace {

// Converts through time_t and the local time zone; the fraction of a second is dropped by the cast
// (1.9 becomes 1). If the formatted text would not fit the 64-byte buffer, strftime returns 0 and
// the result is the empty string.
std::string formatLocal(double seconds, const char* format) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace

// The check is read fresh at each call; nothing is cached here.
bool GHControl::isExistNetwork() { return !core::NetworkPresence::noNetwork(); }

std::shared_ptr<ui::Label> GHControl::createLabelWithFrame(const ui::Rect& frame, int fontSize,
                                                           const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  // The label's text, font and wrapping are all set before it is returned, so a caller only
  // positions it and adds it to a view.
  label->setNumberOfLines(0);
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(ui::Color::black());
  label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setText(text);
  return label;
}

std::shared_ptr<ui::Button> GHControl::createButtonWithFrame(const ui::Rect& frame, const std::string& imageName,
                                                             const void* target, const std::string& action,
                                                             ui::Control::ActionHandler handler,
                                                             const std::string& title) {
  auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::Custom);
  button->setTitle(title);
  button->setTitleColor(ui::Color::grey());
  button->setBackgroundImage(ui::Image::named(imageName));
  // With an empty handler no target is registered, so the button shows its title and image but
  // does nothing on touch.
  if (handler) button->addTarget(target, action, std::move(handler), ui::ControlEvent::TouchUpInside);
  return button;
}

std::shared_ptr<ui::ImageView> GHControl::createImageViewWithFrame(const ui::Rect& frame,
                                                                   const std::string& imageName) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::named(imageName));
  // Image views ignore touches unless this is set, so gesture recognisers added by callers would
  // never fire without it.
  view->setUserInteractionEnabled(true);
  return view;
}

bool GHControl::lengalPhoneNumber(const std::string& text) { return core::isMainlandMobile(text); }

bool GHControl::validateIdentityCard(const std::string& text) { return core::isChineseName(text); }

// Replacing the footer, rather than clearing it, is what hides the separators under the last row;
// any footer set earlier is discarded.
void GHControl::setExtraCellLineHidden(ui::TableView& table) {
  auto footer = std::make_shared<ui::View>();
  footer->setBackgroundColor(ui::Color::clear());
  table.setTableFooterView(footer);
}

void GHControl::defultsForEmpty() {
  static const char* const keys[] = {"province_name", "province_id", "city_name", "city_id",      "county_name",
                                     "county_id",     "town_name",   "town_id",   "village_name", "village_id"};
  auto& defaults = sys::UserDefaults::standard();
  // Each key is given the empty text rather than removed, so later reads find "" instead of a
  // missing value.
  for (const char* k : keys) defaults.setObject(k, "");
}

std::shared_ptr<ui::WebView> GHControl::makeTelPhoneNum() {
  auto web = std::make_shared<ui::WebView>();
  // The service number is read from the shared Config at each call, and the request is started
  // before the view is returned.
  web->loadRequest(ui::URLRequest("tel:" + core::Config::shared().servicePhone()));
  return web;
}

void GHControl::performBlockOnMainThread(std::function<void()> block, float delaySeconds) {
  // The float delay is widened to double, and the block runs on the main run loop once that many
  // seconds have passed; a delay of 0 still posts instead of running inline.
  sys::RunLoop::main().postDelayed(static_cast<double>(delaySeconds), std::move(block));
}

std::string GHControl::platformString() { return "设备号是："; }

std::shared_ptr<ui::View> GHControl::viewWithFrame(const ui::Rect& frame) { return std::make_shared<ui::View>(frame); }

std::shared_ptr<ui::TextField> GHControl::createTextFieldWithFrame(const ui::Rect& frame,
                                                                   const std::string& placeholder, bool passWord,
                                                                   const std::shared_ptr<ui::View>& leftImageView,
                                                                   const std::shared_ptr<ui::View>& rightImageView,
                                                                   int fontSize) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setPlaceholder(placeholder);
  field->setTextAlignment(ui::TextAlignment::Left);
  // The email-address keyboard and disabled capitalisation below apply whether or not the entry is
  // secure.
  field->setSecureTextEntry(passWord);
  field->setKeyboardType(ui::KeyboardType::EmailAddress);
  field->setAutocapitalizationType(ui::AutocapitalizationType::None);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->setLeftView(leftImageView);
  // The left view always shows, while the right view and the clear button show only while editing.
  field->setLeftViewMode(ui::TextFieldViewMode::Always);
  field->setRightView(rightImageView);
  field->setRightViewMode(ui::TextFieldViewMode::WhileEditing);
  field->setFont(ui::Font::systemFont(fontSize));
  field->setTextColor(ui::Color::black());
  return field;
}

std::shared_ptr<ui::TextField> GHControl::createTextFieldWithFrame(const ui::Rect& frame,
                                                                   const std::string& placeholder, bool passWord,
                                                                   const std::shared_ptr<ui::View>& leftImageView,
                                                                   const std::shared_ptr<ui::View>& rightImageView,
                                                                   int fontSize,
                                                                   const std::string& backgRoundImageName) {
  // Builds on the first overload, so every setting of that field is kept and only the background
  // image is added.
  auto field = createTextFieldWithFrame(frame, placeholder, passWord, leftImageView, rightImageView, fontSize);
  field->setBackground(ui::Image::named(backgRoundImageName));
  return field;
}

std::shared_ptr<ui::ScrollView> GHControl::makeScrollViewWithFrame(const ui::Rect& frame, const ui::Size& contentSize) {
  auto scroll = std::make_shared<ui::ScrollView>(frame);
  // Paging makes the view stop on whole multiples of its frame size, and scrolls-to-top is off so
  // a tap on the status bar leaves this view in place.
  scroll->setPagingEnabled(true);
  scroll->setContentSize(contentSize);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setScrollsToTop(false);
  return scroll;
}

std::shared_ptr<ui::PageControl> GHControl::makePageControlWithFram(const ui::Rect& frame) {
  auto pages = std::make_shared<ui::PageControl>(frame);
  // The page count is fixed at two, whatever the frame or content.
  pages->setNumberOfPages(2);
  pages->setCurrentPage(0);
  return pages;
}

std::shared_ptr<ui::Slider> GHControl::makeSliderWithFrame(const ui::Rect& frame, const ui::Image&) {
  auto slider = std::make_shared<ui::Slider>(frame);
  slider->setMinimumValue(0);
  // The value runs from 0 to 1, and continuous mode reports every change during a drag, not only
  // when it ends.
  slider->setMaximumValue(1);
  slider->setContinuous(true);
  slider->setEnabled(true);
  slider->setThumbImage(ui::Image::named("qiu"));
  slider->setMaximumTrackTintColor(ui::Color::grey());
  slider->setMinimumTrackTintColor(ui::Color::yellow());
  return slider;
}

std::string GHControl::stringFromDateWithHourAndMinute(double secondsSince1970) {
  return formatLocal(secondsSince1970, "%H:%M");
}

double GHControl::isIOS7() {
  return sys::compareVersions(sys::Device::current().systemVersion, "7.0") >= 0 ? 64.0 : 44.0;
}

std::string GHControl::stringDateWithTimeInterval(const std::string& seconds) {
  // The text is read as an integer first, so a value such as "1700000000.5" is taken as whole
  // seconds before formatting.
  return formatLocal(static_cast<double>(sys::intValueOfText(seconds)), "%Y-%m-%d %H:%M:%S");
}

double GHControl::textHeightWithString(const std::string& text, double width, double fontSize) {
  // Five points are added to the measured height of the wrapped text at that width.
  return ui::textHeight(text, ui::Font::systemFont(fontSize), width) + 5.0;
}

ui::Image GHControl::getLocalPngImge(const std::string& name) {
  // The extension is fixed to "png"; the name is passed without it.
  return ui::Image::fromFile(sys::Bundle::main().pathForResource(name, "png"));
}

ui::Image GHControl::getLocalJPGImage(const std::string& name) {
  return ui::Image::fromFile(sys::Bundle::main().pathForResource(name, "jpg"));
}

std::string GHControl::addOneByIntegerString(const std::string& text) {
  // For example "41" gives "42".
  return std::to_string(sys::intValueOfText(text) + 1);
}

void GHControl::performBlockOnGlobalThread(std::function<void()> block, float delaySeconds) {
  // Unlike the main-thread helper, the block runs on the shared global queue after the delay.
  sys::GlobalQueue::shared().after(static_cast<double>(delaySeconds), std::move(block));
}

// The network status is never Wi-Fi (1): nothing records it.
bool GHControl::isNetworkWIFI() { return false; }

}  // namespace screenparts
