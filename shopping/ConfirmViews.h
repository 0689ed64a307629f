/*
 * Declares the confirmation's header, footer, section footer and goods cell. Each holds weak
 * references to the subviews its constructor adds, and its accessors lock them, so a caller gets
 * null once a subview is gone. The height constants are the heights the constructors give each
 * view's frame. The full screen width is read when each view is built, so a later width change
 * does not resize them. loadFromNib gives a freshly constructed instance.
 */
#pragma once
// The order confirmation's views, each laid out as its interface file would: the table header
// (receiver and address), the table footer (payment type), a store section's footer and a goods row.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace shopping {

// The receiver's address as the confirmation and the order-placed page show it: a read-only,
// non-scrolling 13-point grey text view named "addressTextView".
std::shared_ptr<ui::TextView> addAddressTextView(ui::View& parent, std::weak_ptr<ui::TextView>& keep,
                                                 const ui::Rect& frame);

class HeadTableView : public ui::View {
 public:
  // The header's fixed height in points, used as its frame height.
  static constexpr double kHeight = 90;
  static std::shared_ptr<HeadTableView> loadFromNib();
  HeadTableView();

  std::shared_ptr<ui::Button> changeAddressBtn() const { return changeAddressBtn_.lock(); }
  std::shared_ptr<ui::Label> phoneNumLabel() const { return phoneNumLabel_.lock(); }
  std::shared_ptr<ui::TextView> addressTextView() const { return addressTextView_.lock(); }

 private:
  // These are weak, so the accessors return null if the subview has been released.
  std::weak_ptr<ui::Button> changeAddressBtn_;
  std::weak_ptr<ui::Label> phoneNumLabel_;
  std::weak_ptr<ui::TextView> addressTextView_;
};

class FooterTableView : public ui::View {
 public:
  // The payment footer's fixed height in points.
  static constexpr double kHeight = 50;
  static std::shared_ptr<FooterTableView> loadFromNib();
  FooterTableView();

  std::shared_ptr<ui::Button> payType() const { return payType_.lock(); }

 private:
  std::weak_ptr<ui::Button> payType_;
};

class SectionFooterView : public ui::View {
 public:
  // The store section footer's height in points, holding one row of count and amount.
  static constexpr double kHeight = 40;
  static std::shared_ptr<SectionFooterView> loadFromNib();
  SectionFooterView();

  std::shared_ptr<ui::Label> shopNum() const { return shopNum_.lock(); }
  std::shared_ptr<ui::Label> shopMoeny() const { return shopMoeny_.lock(); }

 private:
  std::weak_ptr<ui::Label> shopNum_;
  std::weak_ptr<ui::Label> shopMoeny_;
};

class ConfirmTableViewCell : public ui::TableViewCell {
 public:
  // The constructor's default identifier, so every cell from loadFromNib carries it.
  static constexpr const char* kReuseIdentifier = "ConfirmTableViewCell";
  // The row's height in points, which the constructor also applies to the cell's frame.
  static constexpr double kRowHeight = 77;
  static std::shared_ptr<ConfirmTableViewCell> loadFromNib();
  // Both arguments have defaults, so the cell can be built with no arguments, as loadFromNib does.
  explicit ConfirmTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> shopName() const { return shopName_.lock(); }
  std::shared_ptr<ui::Label> shopMoney() const { return shopMoney_.lock(); }
  std::shared_ptr<ui::Label> shopNum() const { return shopNum_.lock(); }
  std::shared_ptr<ui::ImageView> shopImage() const { return shopImage_.lock(); }
  std::shared_ptr<ui::Label> shopKilogramp() const { return shopKilogramp_.lock(); }

 private:
  std::weak_ptr<ui::Label> shopName_;
  std::weak_ptr<ui::Label> shopMoney_;
  std::weak_ptr<ui::Label> shopNum_;
  std::weak_ptr<ui::ImageView> shopImage_;
  std::weak_ptr<ui::Label> shopKilogramp_;
};

}  // namespace shopping
