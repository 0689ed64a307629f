#pragma once
// The categories tab: top-level classes on the left, the picked class's second-level classes
// and their goods on the right, and a search field.
#include <memory>

#include "catalogue/ClassifyPage.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace catalogue {

class ClassifyVC : public ClassifyPage<ui::ViewController>, public ui::TextFieldDelegate {
 public:
  ClassifyVC() = default;

  void viewDidLoad() override;
  // Title "分类", navigation bar hidden, and the class request until the classes are there.
  void viewWillAppear(bool animated) override;

  std::shared_ptr<ui::TextField> searchTextField() const { return searchTextField_.lock(); }

  // Opens the goods list for the typed keyword (or for everything when the field is empty).
  void searchBtnClick(ui::Button& sender);
  void headclick(ui::Control& sender) override;

  bool textFieldShouldReturn(ui::TextField& field) override;

 protected:
  void classDataDidLoad() override;
  // Another row: the old flag goes off inside a 0.3-second animation and the new one comes on when
  // it ends; the goods request goes out at once.
  void selectClassRow(int row) override;
  ui::EdgeInsets sectionInsets() const override;

 private:
  std::weak_ptr<ui::TextField> searchTextField_;
};

}  // namespace catalogue
