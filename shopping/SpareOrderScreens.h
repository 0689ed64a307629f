#pragma once
// Screens that nothing opens: each shows its title only.
#include <string>

#include "screenparts/RootVC.h"

namespace shopping {

class OrderSuccessVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;
};

class EvaluateVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;
};

class CashierDesk : public screenparts::RootVC {
 public:
  void viewDidLoad() override;

  const std::string& allMoneyStr() const { return allMoneyStr_; }
  void setAllMoneyStr(const std::string& v) { allMoneyStr_ = v; }

 private:
  std::string allMoneyStr_;
};

}  // namespace shopping
