#pragma once
// A goods row of the cart: circle, picture, name, options, price, and minus / quantity / plus.
#include <memory>
#include <string>

#include "catalogue/CollectionCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace shopping {

class ShoppingCartModel;

class ShoppingCartCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ShoppingCartCell";
  static constexpr double kRowHeight = 145;

  explicit ShoppingCartCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = kReuseIdentifier);
  // The row as its interface file gives it.
  static std::shared_ptr<ShoppingCartCell> loadFromNib();
  void awakeFromNib();
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }
  void layoutSubviews() override;

  // Fills the row from the goods; `sectionIndexValue` is the store state (2: all selected),
  // `allGoods` 1 selects and 2 clears the goods, other values change nothing.
  void dataWithCell(ShoppingCartModel& model, long long sectionIndexValue, int allGoods);
  // The same without the store state, the circle as the button's background image.
  void dataWithCell(ShoppingCartModel& model, int allGoods);

  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<ui::Label> shopDetailContent() const { return shopDetailContent_.lock(); }
  std::shared_ptr<ui::Label> shopMoney() const { return shopMoney_.lock(); }
  std::shared_ptr<ui::Button> rightButton() const { return rightButton_.lock(); }
  std::shared_ptr<ui::ImageView> btnImage() const { return btnImage_.lock(); }
  std::shared_ptr<ui::Button> addButton() const { return addButton_.lock(); }
  std::shared_ptr<ui::Button> reductionButton() const { return reductionButton_.lock(); }
  std::shared_ptr<ui::Button> numberBtn() const { return numberBtn_.lock(); }
  std::shared_ptr<ui::ImageView> goodsImageView() const { return goodsImageView_.lock(); }

  catalogue::NibConstraint goodsImageViewHeight;

 private:
  // Everything of a fill but the circle; answers the circle image's name.
  std::string fillCommon(ShoppingCartModel& model, int allGoods);

  std::weak_ptr<ui::Label> contentLabel_;
  std::weak_ptr<ui::Label> shopDetailContent_;
  std::weak_ptr<ui::Label> shopMoney_;
  std::weak_ptr<ui::Button> rightButton_;
  std::weak_ptr<ui::ImageView> btnImage_;
  std::weak_ptr<ui::Button> addButton_;
  std::weak_ptr<ui::Button> reductionButton_;
  std::weak_ptr<ui::Button> numberBtn_;
  std::weak_ptr<ui::ImageView> goodsImageView_;
};

}  // namespace shopping
