#pragma once
// The cart tab's root: the cart grouped by store (a section per store, a row per goods), the
// settlement bar (select all, total, settle) and the edit bar (select all, delete), quantities by
// plus, minus or a dialog, swipe-to-delete, and the empty-cart view. The cart is fetched each
// time the screen appears and after every successful change; the selection logic is CartState.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/core/paging/PagingState.h"
#include "logic/shopping/CartState.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace core {
class RefreshSettle;
}

namespace ui {
class Control;
class TabBarItem;
}  // namespace ui

namespace shopping {

class ShoppingCartBackView;

class ShoppingCartVC : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void createTableView();
  void createBackView();
  std::shared_ptr<ui::View> createHeadView(int section);
  std::shared_ptr<ui::View> createFootView(int section);
  // Installs the pull-down header (no load-more footer) and begins it, which fetches the cart.
  void addRefreshHeaderAndFooter();
  // Fetches the cart ("app/cart/index") without the network pre-check.
  void sendRequestData();

  // Selection (the logic is CartState).
  void rightImageButtonClick(ui::Control& sender);
  void rightBtnClick(ui::Control& sender);
  void allFutureButton(ui::Control& sender);
  void allDeleteClick(ui::Control& sender);
  void allMoneyPayStr();
  void updateAllButtonState();

  // Quantities.
  void addButtonClick(ui::Control& sender);
  void reductionButtonClick(ui::Control& sender);
  void addButtonClickOrReductionButtonClick(bool plus, ui::Control& sender);
  void changeCellNumLab(ui::Control& sender);
  void showInputBidNum(const std::string& stock);
  void sendAddShopGoodsCartId(const std::string& cartId, const std::string& goodsNum);

  // Edit mode, deletion, settlement, the empty cart's button.
  void rightNavBtnClick();
  void deleteClick(ui::Control& sender);
  // Deletes the goods of the id text; with the row of a swipe, also from the cart at once.
  void deleteShopDoods(std::optional<ui::IndexPath> indexPath, const std::string& cartIds);
  void settlementButton(ui::Control& sender);
  void goLookButtonClick();

  // Table.
  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return 145; }
  double heightForHeader(ui::TableView&, int) override { return 45; }
  double heightForFooter(ui::TableView&, int) override { return 12; }
  std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

  // Outlets and members.
  std::shared_ptr<ui::Button> allShopButton() const { return allShopButton_.lock(); }
  std::shared_ptr<ui::Label> allMoneyPay() const { return allMoneyPay_.lock(); }
  std::shared_ptr<ui::View> AllView() const { return AllView_.lock(); }
  std::shared_ptr<ui::View> bottmView() const { return bottmView_.lock(); }
  std::shared_ptr<ui::ImageView> bootmAllImageView() const { return bootmAllImageView_.lock(); }
  std::shared_ptr<ui::ImageView> bootmDeleteImageView() const { return bootmDeleteImageView_.lock(); }
  std::shared_ptr<ui::Button> allDeleteButton() const { return allDeleteButton_.lock(); }
  const Value& mutableDictModel() const { return mutableDictModel_; }
  std::shared_ptr<ui::TableView> shoppingTableView() const { return shoppingTableView_; }
  std::shared_ptr<ui::View> headView() const { return headView_; }
  std::shared_ptr<ui::View> footView() const { return footView_; }
  std::shared_ptr<ui::TabBarItem> tabBarItemOfMessage() const { return tabBarItemOfMessage_; }
  std::shared_ptr<ui::Button> rightNarBtn() const { return rightNarBtn_; }
  const std::string& cartStr() const { return cartStr_; }
  // The ids the last settlement or deletion by button collected ("11,12,").
  const std::string& cartIds() const { return cartIds_; }
  int shopNum() const { return shopNum_; }
  long long shopAllNum() const { return shopAllNum_; }
  // The cart id of the goods whose quantity dialog is open ("11").
  const std::string& cart_ids() const { return cart_ids_; }
  const std::string& addressStr() const { return addressStr_; }
  bool isOnly() const { return isOnly_; }
  const std::vector<std::string>& mutDataArray() const { return mutDataArray_; }
  std::shared_ptr<ShoppingCartBackView> shopBackView() const { return shopBackView_; }
  // The cart: dataArray, totalPriceArray, goodsSpecArray, sectionStateArray, allPayClick,
  // allClick, goodsMucth and allGoods.
  const CartState& cart() const { return cart_; }

 private:
  void createBars();
  // A passing answer; `settle` ends the header's refresh.
  void handleCart(const Value& answer, core::RefreshSettle& settle);
  // The index path of the row on screen that holds the control.
  std::optional<ui::IndexPath> indexPathOfControl(ui::Control& sender);
  // The row a row control's tag names, else (a row past the tags' range) the row of its cell.
  std::optional<CartPosition> rowOfControl(ui::Control& sender, int tagBase);
  void reloadTable();
  // The goods of a table row; null outside the cart.
  ShoppingCartModel* goodsAt(const ui::IndexPath& ip) const;
  void endRefresh();

  std::weak_ptr<ui::Button> allShopButton_;
  std::weak_ptr<ui::Label> allMoneyPay_;
  std::weak_ptr<ui::View> AllView_;
  std::weak_ptr<ui::View> bottmView_;
  std::weak_ptr<ui::ImageView> bootmAllImageView_;
  std::weak_ptr<ui::ImageView> bootmDeleteImageView_;
  std::weak_ptr<ui::Button> allDeleteButton_;
  Value mutableDictModel_ = Value::object();
  std::shared_ptr<ui::TableView> shoppingTableView_;
  std::shared_ptr<ui::View> headView_;
  std::shared_ptr<ui::View> footView_;
  std::shared_ptr<ui::TabBarItem> tabBarItemOfMessage_;
  std::shared_ptr<ui::Button> rightNarBtn_;
  CartState cart_;
  std::string cartStr_;
  std::string cartIds_;
  int shopNum_ = 0;
  long long shopAllNum_ = 0;
  std::string cart_ids_;
  std::string addressStr_;
  bool isOnly_ = false;
  std::vector<std::string> mutDataArray_;
  std::shared_ptr<ShoppingCartBackView> shopBackView_;
  // Which fetch is the latest; an answer of an older fetch is dropped.
  core::PagingState fetches_;
};

}  // namespace shopping
