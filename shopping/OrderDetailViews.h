/*
 * Declares the three detail views. Each holds only weak pointers to its subviews, and its getters
 * lock them, so a getter returns null once the subview is released. Each view exposes its size as
 * a constant. The constructors frame the views with these constants, and OrderDetailsVC returns
 * the same constants from its height callbacks, so layout and table heights stay equal only while
 * both use them.
 */
#pragma once
// The order detail's section header (receiver and address), section footer (totals, pay serial
// number, order time) and goods row.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace catalogue {
// A forward declaration is enough here, because the model types appear only as references in
// signatures.
class GoodsModel;
}

namespace shopping {

class AddressModel;
class OrderModel;

class OrderDetailHeaderView : public ui::View {
 public:
  // 80 points fits the name line at y 8 and the 44-point address view at y 32.
  static constexpr double kHeight = 80;
  OrderDetailHeaderView();
  // Name and phone, area and street, each pair four blanks apart.
  void configWithOrderModel(const AddressModel& address);

  std::shared_ptr<ui::Label> storeNameAndPhoneLab() const { return storeNameAndPhoneLab_.lock(); }
  std::shared_ptr<ui::TextView> area_infoTextView() const { return area_infoTextView_.lock(); }

 private:
  std::weak_ptr<ui::Label> storeNameAndPhoneLab_;
  std::weak_ptr<ui::TextView> area_infoTextView_;
};

class OrderTabViewFootView : public ui::View {
 public:
  // 130 points holds four 30-point rows starting at y 8.
  static constexpr double kHeight = 130;
  OrderTabViewFootView();
  void configWithOrderModel(const OrderModel& order);

  std::shared_ptr<ui::Label> order_amountLab() const { return order_amountLab_.lock(); }
  std::shared_ptr<ui::Label> order_amount2Lab() const { return order_amount2Lab_.lock(); }
  std::shared_ptr<ui::Label> orderLab() const { return orderLab_.lock(); }
  std::shared_ptr<ui::Label> addTimeLab() const { return addTimeLab_.lock(); }

 private:
  std::weak_ptr<ui::Label> order_amountLab_;
  std::weak_ptr<ui::Label> order_amount2Lab_;
  std::weak_ptr<ui::Label> orderLab_;
  std::weak_ptr<ui::Label> addTimeLab_;
};

class OrderDetailCell : public ui::TableViewCell {
 public:
  // The constructor's default reuse identifier, and the key OrderDetailsVC dequeues by, so reused
  // and new cells match.
  static constexpr const char* kReuseIdentifier = "OrderDetailCell";
  static constexpr double kRowHeight = 80;
  explicit OrderDetailCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           const std::string& reuseIdentifier = kReuseIdentifier);
  void awakeFromNib() {}
  // Only forwards to the base class. The detail table turns selection off anyway.
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }
  void configViewGoodsModel(const catalogue::GoodsModel& goods);

  // Null after the content view drops the subview. configViewGoodsModel checks each getter before
  // use.
  std::shared_ptr<ui::ImageView> goodsIcon() const { return goodsIcon_.lock(); }
  std::shared_ptr<ui::Label> goodsName() const { return goodsName_.lock(); }
  std::shared_ptr<ui::Label> goodsNum() const { return goodsNum_.lock(); }

 private:
  std::weak_ptr<ui::ImageView> goodsIcon_;
  std::weak_ptr<ui::Label> goodsName_;
  std::weak_ptr<ui::Label> goodsNum_;
};

}  // namespace shopping
