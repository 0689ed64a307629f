#pragma once
// The rows of the order lists: WaiteSendCell for an order with exactly one goods, MenyGoodsCell
// for any other number (the goods images side by side in a strip that scrolls sideways), and
// WaiteGetCell, which has no behaviour of its own.
#include <memory>
#include <string>
#include <vector>

#include "logic/shopping/OrderListRows.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace ui {
class ViewController;
}

namespace shopping {

class WaiteSendCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "WaiteSendCell";
  static constexpr double kRowHeight = 77;

  explicit WaiteSendCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = kReuseIdentifier);
  void awakeFromNib() {}
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }

  std::shared_ptr<ui::Label> shopName() const { return shopName_.lock(); }
  std::shared_ptr<ui::Label> shopTime() const { return shopTime_.lock(); }
  std::shared_ptr<ui::Label> shopNum() const { return shopNum_.lock(); }
  std::shared_ptr<ui::ImageView> shopImage() const { return shopImage_.lock(); }

 private:
  std::weak_ptr<ui::Label> shopName_;
  std::weak_ptr<ui::Label> shopTime_;
  std::weak_ptr<ui::Label> shopNum_;
  std::weak_ptr<ui::ImageView> shopImage_;
};

class MenyGoodsCell : public ui::TableViewCell, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "MenyGoodsCell";
  static constexpr const char* kStripReuseIdentifier = "Indentifier";
  static constexpr double kStripRowWidth = 77;

  // The owner is the list the cell was loaded for: the goods page goes onto its stack.
  static std::shared_ptr<MenyGoodsCell> create(std::weak_ptr<ui::ViewController> owner);
  explicit MenyGoodsCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const std::string& reuseIdentifier = kReuseIdentifier);

  // Builds the strip across backView (once, when the cell comes out of its layout).
  void awakeFromNib();
  // Shows these goods (a copy is kept) and reloads the strip.
  void modelWithArray(const OrderGoods& goods);

  std::shared_ptr<ui::View> backView() const { return backView_.lock(); }
  std::shared_ptr<ui::TableView> specialTableView() const { return specialTableView_; }
  const OrderGoods& dataMutArray() const { return dataMutArray_; }
  void setOwner(std::weak_ptr<ui::ViewController> owner) { owner_ = std::move(owner); }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataMutArray_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kStripRowWidth; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

 private:
  std::weak_ptr<ui::View> backView_;
  std::shared_ptr<ui::TableView> specialTableView_;
  OrderGoods dataMutArray_;
  std::weak_ptr<ui::ViewController> owner_;
};

class WaiteGetCell : public ui::TableViewCell {
 public:
  using TableViewCell::TableViewCell;
  void awakeFromNib() {}
  void setSelected(bool selected, bool animated = false) override { TableViewCell::setSelected(selected, animated); }
};

}  // namespace shopping
