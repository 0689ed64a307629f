#pragma once
// A favourite's row: picture, name, price ("￥" before it), sales ("销售" before the number) and
// the add-to-cart button.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace catalogue {

// A layout constraint of the row's interface file: only its constant matters here.
struct NibConstraint {
  double constant = 0;
};

class CollectionCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CollectionCell";
  static constexpr double kRowHeight = 90;

  explicit CollectionCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                          const std::string& reuseIdentifier = kReuseIdentifier);

  // Sets the constraint constants, then lays the row out by them.
  void awakeFromNib();
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }
  void layoutSubviews() override;

  std::shared_ptr<ui::Label> contentsLabel() const { return contentsLabel_.lock(); }
  std::shared_ptr<ui::Label> moneyLabel() const { return moneyLabel_.lock(); }
  std::shared_ptr<ui::Label> salesLabel() const { return salesLabel_.lock(); }
  std::shared_ptr<ui::Button> addButton() const { return addButton_.lock(); }
  std::shared_ptr<ui::ImageView> productImageView() const { return productImageView_.lock(); }

  NibConstraint productImageViewWedth;
  NibConstraint loeadWedth;
  NibConstraint topHeight;
  NibConstraint bottmHeight;

 private:
  std::weak_ptr<ui::Label> contentsLabel_;
  std::weak_ptr<ui::Label> moneyLabel_;
  std::weak_ptr<ui::Label> salesLabel_;
  std::weak_ptr<ui::Button> addButton_;
  std::weak_ptr<ui::ImageView> productImageView_;
  std::weak_ptr<ui::View> line_;
};

}  // namespace catalogue
