/*
 * Declares the cell with weak references to its three subviews, which its content view holds, and
 * one call that fills them from a HomeModel.
 */
#pragma once
// An item of the home page's recommended grid: picture, name and price.
#include <memory>

#include "logic/catalogue/HomeModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace catalogue {

class HomeCollectionViewCell : public ui::CollectionViewCell {
 public:
  // The identifier under which the home page registers and dequeues this cell.
  static constexpr const char* kReuseIdentifier = "HOMECOLLECTIONVIEWCELL";

  HomeCollectionViewCell();

  // Each accessor returns null once its view is gone.
  std::shared_ptr<ui::ImageView> goods_imageView() const { return goods_imageView_.lock(); }
  std::shared_ptr<ui::Label> goods_name() const { return goods_name_.lock(); }
  std::shared_ptr<ui::Label> goods_price() const { return goods_price_.lock(); }

  void configWithHomemodel(const HomeModel& model);

 private:
  std::weak_ptr<ui::ImageView> goods_imageView_;
  std::weak_ptr<ui::Label> goods_name_;
  std::weak_ptr<ui::Label> goods_price_;
};

}  // namespace catalogue
