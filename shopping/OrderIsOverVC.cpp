/*
 * Runs the order-placed screen. viewDidLoad lays out the page, fills it from the order-over model
 * and starts a repeating one-second timer. Each tick adds one second to timeInterval_ and redraws
 * the countdown, and the timer is invalidated once less than a second remains. The appearance
 * callbacks restart the timer on showing, pause it while the screen is covered, and stop it when
 * the screen leaves its stack; the destructor stops it too. The pay button requests the payment
 * page for the order's pay serial number and pushes it, keeping the last URL it got to reopen on a
 * later failure.
 */
#include "shopping/OrderIsOverVC.h"

#include <cstdio>

#include "logic/core/money/Money.h"
#include "logic/core/net/Call.h"
#include "logic/shopping/OrderOverModel.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/ConfirmViews.h"
#include "shopping/PayWebView.h"

namespace shopping {

int remainingCloseSeconds(double elapsed) {
  const double remaining = kOrderCloseSeconds - elapsed;
  // Converting a double outside int's range to int is undefined behaviour, so out-of-range values
  // are clamped first. Elapsed 3661 gives 86400 - 3661 = 82739.
  if (remaining <= -2147483648.0) return INT32_MIN;
  if (remaining >= 2147483647.0) return INT32_MAX;
  return static_cast<int>(remaining);
}

std::string countdownText(int remaining) {
  char text[96];
  // For 82739: 82739 / 3600 = 22, (82739 / 60) % 60 = 58 and 82739 % 60 = 59, giving "22 : 58 :
  // 59". At most 86399 can reach here, so the hours field never exceeds 23.
  std::snprintf(text, sizeof text, "(%02d : %02d : %02d 后自动关闭订单)", (remaining / 3600) % 60,
                (remaining / 60) % 60, remaining % 60);
  return text;
}

// The sign is U+00A5. Parsing and formatting of the amount are left to core::Money.
std::string orderAmountText(const std::string& amount) { return "\u00A5" + core::Money::parse(amount).text(); }

// Invalidating the timer on destruction keeps the run loop from firing it after the screen is
// gone.
OrderIsOverVC::~OrderIsOverVC() { stopTimer(); }

void OrderIsOverVC::viewDidLoad() {
  RootVC::viewDidLoad();
  // The count starts from zero at each load, and the first tick shows 86399, i.e. "23 : 59 : 59".
  timeInterval_ = 0;
  setTitle("下单完成");
  buildLayout();
  const OrderOverModel empty;
  // Without a model set, a default-constructed one supplies the texts, so the labels still get
  // set.
  const OrderOverModel& model = orderOverModel_ ? *orderOverModel_ : empty;
  if (auto v = name_phoneLab()) v->setText(model.userName_phone());
  if (auto v = addressTextView()) v->setText(model.user_address());
  if (auto v = moneyLab()) v->setText(orderAmountText(model.order_goods_price_total()));

  std::weak_ptr<OrderIsOverVC> weak = selfAs<OrderIsOverVC>();
  // The closure holds only a weak pointer, so the timer does not keep the screen alive. After the
  // screen is destroyed a tick does nothing.
  myTimer_ = sys::RunLoop::main().scheduleTimer(1.0, true, [weak](sys::Timer&) {
    if (auto self = weak.lock()) self->reloadCountDownDate();
  });
}

// As the interface file lays it out.
void OrderIsOverVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());

  // The fixed y offsets stack the name, address, amount, notice and pay button from top to bottom.
  screenparts::addLabel(*root, name_phoneLab_, "name_phoneLab", ui::Rect(20, 84, w - 40, 24),
                        {.font = ui::Font::systemFont(15)});

  addAddressTextView(*root, addressTextView_, ui::Rect(16, 110, w - 32, 50));

  screenparts::addLabel(*root, moneyLab_, "moneyLab", ui::Rect(20, 170, w - 40, 24),
                        {.font = ui::Font::systemFont(17), .color = screenparts::kPriceRed});
  // The notice label stays empty until the first tick writes the countdown.
  screenparts::addLabel(*root, noticeLab_, "noticeLab", ui::Rect(20, 200, w - 40, 20),
                        {.font = ui::Font::systemFont(13), .color = screenparts::kCaptionText});

  auto pay = std::make_shared<ui::Button>(ui::Rect(20, 240, w - 40, 44), ui::ButtonType::Custom);
  pay->setOutletName("payButton");
  pay->setTitle("去支付");
  pay->setTitleColor(ui::Color::white());
  pay->setBackgroundColor(screenparts::kPriceRed);
  // A tap on the pay button goes to gotoPay through the "gotoPay:" action.
  screenparts::onTap(*pay, selfAs<OrderIsOverVC>(), "gotoPay:", &OrderIsOverVC::gotoPay);
  root->addSubview(pay);
}

void OrderIsOverVC::viewWillAppear(bool animated) {
  RootVC::viewWillAppear(animated);
  // Fires at once, then every second.
  if (myTimer_ && myTimer_->isValid()) myTimer_->setFireDate(sys::Timer::distantPast);
}

void OrderIsOverVC::viewDidDisappear(bool animated) {
  RootVC::viewDidDisappear(animated);
  // Being moved off the stack, or having no parent, counts as leaving for good. Any other
  // disappearance only pauses the timer.
  if (isMovingFromParentViewController() || !parentViewController()) {
    // Off its stack for good.
    stopTimer();
    return;
  }
  // Covered: no ticks are counted until it shows again.
  if (myTimer_ && myTimer_->isValid()) myTimer_->setFireDate(sys::Timer::distantFuture);
}

void OrderIsOverVC::stopTimer() {
  // Invalidating twice is harmless here, since the destructor and the disappear path may both call
  // this.
  if (myTimer_) myTimer_->invalidate();
}

void OrderIsOverVC::leftNavBtnClick(ui::Button&) {
  // Pops to the root rather than one level, so the screens that led to the order are skipped.
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void OrderIsOverVC::reloadCountDownDate() {
  // Time is counted in ticks, not wall-clock time, so paused periods never reduce the countdown.
  timeInterval_ += 1.0;
  showCountDownTime();
}

void OrderIsOverVC::showCountDownTime() {
  const int remaining = remainingCloseSeconds(timeInterval_);
  // At elapsed 86400 the remaining time is 0, so the timer stops and "00 : 00 : 01" stays on
  // screen.
  if (remaining < 1) {
    // The last text stays; nothing is left to count.
    stopTimer();
    return;
  }
  if (auto v = noticeLab()) v->setText(countdownText(remaining));
}

void OrderIsOverVC::gotoPay(ui::Control&) {
  // With no model, an empty pay serial number is sent.
  const std::string paySn = orderOverModel_ ? orderOverModel_->pay_sn() : std::string();
  payPageCall(shared_from_this(), paySn,
              [this](const std::string& url) {
                // The URL is remembered so a later failed request can reopen the same page.
                payUrl_ = url;
                openPayPage(url);
              })
      .onFailure([this](const core::CallFailure& failure) {
        // Without a network nothing was sent: the pre-check's toast is all.
        if (failure.kind == core::CallFailure::Kind::NoNetwork) return;
        // payUrl_ is set only by an earlier success. Its text length must be at least 7 before it
        // is reopened.
        if (payUrl_ && sys::textLength(*payUrl_) >= 7) openPayPage(*payUrl_);
      })
      .send();
}

void OrderIsOverVC::openPayPage(const std::string& url) { pushPayPage(*this, url); }

}  // namespace shopping
