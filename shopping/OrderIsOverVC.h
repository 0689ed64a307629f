#pragma once
// The order-placed page: receiver, address, amount and a 24-hour countdown; its pay button asks
// "app/pay" for the payment page and opens it. Back returns to the root of the stack.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "screenparts/RootVC.h"

namespace shopping {

class OrderOverModel;

// The countdown: seconds until the back end closes an unpaid order, counted in timer ticks.
inline constexpr int kOrderCloseSeconds = 86400;
// Seconds left after `elapsed` seconds, truncated toward zero.
int remainingCloseSeconds(double elapsed);
// "(%02d : %02d : %02d 后自动关闭订单)" for a remaining time of at least one second.
std::string countdownText(int remaining);
// "¥%.2f" with the amount text (exact; a text that is no number shows 0.00).
std::string orderAmountText(const std::string& amount);

class OrderIsOverVC : public screenparts::RootVC {
 public:
  ~OrderIsOverVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // Pops to the root of the stack.
  void leftNavBtnClick(ui::Button& sender) override;

  const std::shared_ptr<OrderOverModel>& orderOverModel() const { return orderOverModel_; }
  void setOrderOverModel(std::shared_ptr<OrderOverModel> model) { orderOverModel_ = std::move(model); }

  // The pay button's action.
  void gotoPay(ui::Control& sender);
  // One timer tick.
  void reloadCountDownDate();
  void showCountDownTime();

  std::shared_ptr<ui::Label> name_phoneLab() const { return name_phoneLab_.lock(); }
  std::shared_ptr<ui::TextView> addressTextView() const { return addressTextView_.lock(); }
  std::shared_ptr<ui::Label> moneyLab() const { return moneyLab_.lock(); }
  std::shared_ptr<ui::Label> noticeLab() const { return noticeLab_.lock(); }
  const std::shared_ptr<sys::Timer>& myTimer() const { return myTimer_; }
  double timeInterval() const { return timeInterval_; }
  const std::optional<std::string>& payUrl() const { return payUrl_; }

 private:
  void buildLayout();
  void openPayPage(const std::string& url);
  void stopTimer();

  std::shared_ptr<OrderOverModel> orderOverModel_;
  std::weak_ptr<ui::Label> name_phoneLab_;
  std::weak_ptr<ui::TextView> addressTextView_;
  std::weak_ptr<ui::Label> moneyLab_;
  std::weak_ptr<ui::Label> noticeLab_;
  std::shared_ptr<sys::Timer> myTimer_;
  double timeInterval_ = 0;
  std::optional<std::string> payUrl_;
};

}  // namespace shopping
