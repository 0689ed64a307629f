/*
 * Declares the strip cell with its reuse identifier as the default, so a cell built without
 * arguments matches the name tables dequeue it by. Its three parts are held weakly, and the
 * accessors return null once the views are gone.
 */
#pragma once
// A goods of the home page's special strip (a table turned sideways): picture, name and price.
#include <memory>

#include "logic/catalogue/HomeModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class SpecitalViewTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SpecitalViewTableViewCell";

  explicit SpecitalViewTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                     const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> describeLabel() const { return describeLabel_.lock(); }
  std::shared_ptr<ui::Label> priceLabel() const { return priceLabel_.lock(); }
  std::shared_ptr<ui::ImageView> goods_imageView() const { return goods_imageView_.lock(); }

  // Sets the name, the "¥"-prefixed price and the picture address from the model.
  void configWithHomeModel(const HomeModel& model);

 private:
  std::weak_ptr<ui::Label> describeLabel_;
  std::weak_ptr<ui::Label> priceLabel_;
  std::weak_ptr<ui::ImageView> goods_imageView_;
};

}  // namespace catalogue
