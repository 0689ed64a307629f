#include "shopping/PayWebView.h"

namespace shopping {

void PayWebView::viewDidLoad() {
  core::RootVC::viewDidLoad();
  setTitle("支付");
}

}  // namespace shopping
