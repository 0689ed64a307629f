#pragma once
#include "platform/ui/ViewController.h"

namespace catalogue {

class ClassifyVC : public ui::ViewController {
 public:
  ClassifyVC() = default;
  void viewWillAppear(bool animated) override {
    ViewController::viewWillAppear(animated);
    setTitle("分类");
  }
};

}  // namespace catalogue
