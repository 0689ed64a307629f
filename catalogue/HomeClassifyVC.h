#pragma once
// A variant of the categories page opened with a top-level class: the bar stays, both requests
// go out when the page loads, and rows switch without animation.
#include <memory>
#include <string>

#include "catalogue/ClassifyPage.h"
#include "platform/ui/Button.h"
#include "screenparts/RootVC.h"

namespace catalogue {

class HomeClassifyVC : public ClassifyPage<screenparts::RootVC> {
 public:
  HomeClassifyVC() = default;

  // Set by the opener before the page loads: the class whose second-level classes show first.
  const std::string& gc_id() const { return gc_id_; }
  void setGc_id(const std::string& gcId) { gc_id_ = gcId; }

  void viewDidLoad() override;

  // Opens the goods list with neither keyword nor class.
  void searchBtnClick(ui::Button& sender);
  void headclick(ui::Control& sender) override;

 protected:
  void selectClassRow(int row) override;
  ui::EdgeInsets sectionInsets() const override { return {5, 5, 5, 5}; }

 private:
  std::string gc_id_;
};

}  // namespace catalogue
