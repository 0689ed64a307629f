/*
 * Matches the 68 x 90 item size the categories page returns. The parts are reached through getters
 * that lock weak pointers, so either getter may return null.
 */
#pragma once
// A goods tile of the categories page: picture and name.
#include <memory>

#include "logic/catalogue/GoodsModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace catalogue {

class ClassifyCollectionCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CLASSIFYCOLLECTIONCELL";

  ClassifyCollectionCell();

  std::shared_ptr<ui::ImageView> iconImageView() const { return iconImageView_.lock(); }
  std::shared_ptr<ui::Label> goodsNameLab() const { return goodsNameLab_.lock(); }

  void configWithGoodsModel(const GoodsModel& model);

 private:
  std::weak_ptr<ui::ImageView> iconImageView_;
  std::weak_ptr<ui::Label> goodsNameLab_;
};

}  // namespace catalogue
