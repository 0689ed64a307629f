#pragma once
// A row of the goods list: picture, name, price ("¥" before it), sales ("销量:" before the number)
// and the add-to-cart button.
#include <memory>

#include "logic/catalogue/GoodsModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class CompositeCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CompositeCell";
  static constexpr double kRowHeight = 100;

  // The row as its interface file lays it out.
  static std::shared_ptr<CompositeCell> loadFromNib();
  explicit CompositeCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = kReuseIdentifier);

  void configWithGoodsModel(const GoodsModel& model);

  std::shared_ptr<ui::ImageView> goods_image() const { return goods_image_.lock(); }
  std::shared_ptr<ui::Label> goods_name() const { return goods_name_.lock(); }
  std::shared_ptr<ui::Label> goods_price() const { return goods_price_.lock(); }
  std::shared_ptr<ui::Label> goods_salenum() const { return goods_salenum_.lock(); }
  std::shared_ptr<ui::Button> addShopingCar() const { return addShopingCar_.lock(); }

 private:
  std::weak_ptr<ui::ImageView> goods_image_;
  std::weak_ptr<ui::Label> goods_name_;
  std::weak_ptr<ui::Label> goods_price_;
  std::weak_ptr<ui::Label> goods_salenum_;
  std::weak_ptr<ui::Button> addShopingCar_;
};

// Nothing creates it.
class TasteCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
  void awakeFromNib() {}
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }
};

}  // namespace catalogue
