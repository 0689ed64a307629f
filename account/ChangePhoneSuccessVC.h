#pragma once
// The change of the bound phone, step 3: done; its button returns to the user centre.
#include <memory>

#include "screenparts/RootVC.h"

namespace account {

class ChangePhoneSuccessVC : public screenparts::RootVC {
 public:
  void viewDidLoad() override;
  void firstViewButtonClick();
  std::shared_ptr<ui::Button> firstViewButton() const { return firstViewButton_.lock(); }

 private:
  std::weak_ptr<ui::Button> firstViewButton_;
};

}  // namespace account
