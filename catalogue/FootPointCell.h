/*
 * Declares the footprint row cell. Its reuse identifier is the dequeue key, and its 90-point
 * height is the row height. The constructor lays out the parts, and the accessors lock weak
 * references to them.
 */
#pragma once
// A footprint's row: picture, name and price ("￥" before the goods price).
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class FootPointCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FootPointCell";
  static constexpr double kRowHeight = 90;

  explicit FootPointCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = kReuseIdentifier);

  // Does nothing, because the constructor already sets every frame.
  void awakeFromNib() {}
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }

  // Each accessor returns null once its part is gone.
  std::shared_ptr<ui::Label> contentsLabel() const { return contentsLabel_.lock(); }
  std::shared_ptr<ui::Label> moneyLabel() const { return moneyLabel_.lock(); }
  std::shared_ptr<ui::ImageView> productImageView() const { return productImageView_.lock(); }

 private:
  std::weak_ptr<ui::Label> contentsLabel_;
  std::weak_ptr<ui::Label> moneyLabel_;
  std::weak_ptr<ui::ImageView> productImageView_;
};

}  // namespace catalogue
