#pragma once
// A row of the home page's best goods: picture, name, price, sales and a five-star rating.
#include <memory>

#include "logic/catalogue/HomeModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class BestGoodsCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "BESTGOODSCELL";
  static constexpr double kRowHeight = 96;
  // The star strip: five stars in 84 x 14 points.
  static constexpr double kStarsWidth = 84;
  static constexpr double kStarsHeight = 14;

  explicit BestGoodsCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::ImageView> goods_image() const { return goods_image_.lock(); }
  std::shared_ptr<ui::Label> goods_name() const { return goods_name_.lock(); }
  std::shared_ptr<ui::Label> goods_price() const { return goods_price_.lock(); }
  std::shared_ptr<ui::Label> goods_salenum() const { return goods_salenum_.lock(); }
  std::shared_ptr<ui::View> startView() const { return startView_.lock(); }

  void configWithHomemodel(const HomeModel& model);

  // Width of the coloured stars for a rating text (single precision, as drawn).
  static float starsWidth(const std::string& rating);

 private:
  std::weak_ptr<ui::ImageView> goods_image_;
  std::weak_ptr<ui::Label> goods_name_;
  std::weak_ptr<ui::Label> goods_price_;
  std::weak_ptr<ui::Label> goods_salenum_;
  std::weak_ptr<ui::View> startView_;
};

}  // namespace catalogue
