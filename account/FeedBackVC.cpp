#include "account/FeedBackVC.h"

namespace account {

void FeedBackVC::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("意见反馈");
}

}  // namespace account
