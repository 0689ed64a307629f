#pragma once
// The payment web page (minimal for now): openers set urlStr and push it.
#include <string>

#include "core/ui/RootVC.h"

namespace shopping {

class PayWebView : public core::RootVC {
 public:
  void viewDidLoad() override;

  const std::string& urlStr() const { return urlStr_; }
  void setUrlStr(const std::string& v) { urlStr_ = v; }

 private:
  std::string urlStr_;
};

}  // namespace shopping
