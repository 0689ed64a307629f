/*
 * Runs the signed-in user's favourites screen. viewDidLoad builds the table and a hidden
 * empty-list caption, then creates the paged list on "app/User/my_ollection" and starts a refresh.
 * A passing first load reaches handleLoad, which replaces the rows and shows the caption only when
 * no rows came back; each load-more goes to handleMore, which appends. A swipe delete sends a
 * delete call and, on success, drops the row by goods id. A row's add button puts that goods in
 * the cart through tip_. createTable must run before createList, because createList hands the list
 * the table that createTable stores.
 */
#include "catalogue/CollectVC.h"

#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

#include <algorithm>

#include "catalogue/CollectionCell.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"

namespace catalogue {

void CollectVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("我的收藏");
  // The caption spans the screen less 30 on each side and is centred vertically. With h = 800 it
  // sits at y 380 with height 40, so its middle is at 400.
  const double w = ui::Screen::mainBounds().width();
  const double h = ui::Screen::mainBounds().height();
  auto root = view();
  // createTable also empties rows_, so the screen starts with no rows.
  auto table = createTable("collectTableView", CollectionCell::kRowHeight);
  screenparts::GHControl::setExtraCellLineHidden(*table);
  tip_.createTipView(*root);

  label_ = screenparts::GHControl::createLabelWithFrame(ui::Rect(30, h / 2 - 20, w - 60, 40), 15,
                                                        "暂时还没有收藏哦、赶紧去逛逛");
  label_->setOutletName("label");
  label_->setTextColor(screenparts::kCaptionText);
  label_->setTextAlignment(ui::TextAlignment::Center);
  // The caption stays hidden until handleLoad finds an empty answer.
  label_->setHidden(true);
  root->addSubview(label_);

  // userId comes from the saved sign-in info, and "fav_type" limits the list to goods.
  createList("app/User/my_ollection", Value{{"user_id", userId()}, {"fav_type", "goods"}});
  addRefreshHeaderAndFooter();
  list()->beginRefresh();
}

void CollectVC::handleLoad(const Value& answer) {
  // The page is read from the answer's "data"."page" and converted to an integer.
  list()->setPage(static_cast<int>(sys::intValue(sys::member(sys::member(answer, "data"), "page"))));
  rows_.replace(answer);
  if (auto table = collectTableView()) table->reloadData();
  // When rows came back, the page read above is overwritten with 2 and the caption is hidden
  // again.
  if (!rows_.rows().empty()) {
    list()->setPage(2);
    label_->setHidden(true);
  } else {
    label_->setHidden(false);
  }
}

// The returned value tells the list whether more pages remain.
screenparts::PagedList::More CollectVC::handleMore(const Value& answer) { return rows_.append(answer); }

void CollectVC::sendDellectRequestData(const ui::IndexPath& ip) {
  // No call is sent when no model is at the swiped row.
  const MyCollectModel* model = modelAt(ip.row);
  if (!model) return;
  // The id is copied so the success handler can find the row without relying on the index path,
  // which may be stale by then.
  const std::string goodsId = model->goods_id();
  // Only the one swiped goods id is sent under "ids".
  core::Call(shared_from_this(), "app/User/del_ollection",
             Value{{"ids", goodsId}, {"user_id", userId()}, {"type", "goods"}})
      .onSuccess([this, goodsId](const Value&) {
        screenparts::showToast("删除数据成功");
        removeFavourite(goodsId);
      })
      .onRefused([](const Value&) { screenparts::showToast("删除数据失败，请稍后再试"); })
      .send();
}

// Only the first row with a matching id is removed. The table is reloaded even when no row
// matched.
void CollectVC::removeFavourite(const std::string& goodsId) {
  // By goods id: rows may have been reloaded or moved while the delete was in flight.
  auto it = std::find_if(rows_.rows().begin(), rows_.rows().end(),
                         [&](const std::shared_ptr<MyCollectModel>& m) { return m->goods_id() == goodsId; });
  if (it != rows_.rows().end()) rows_.rows().erase(it);
  if (auto table = collectTableView()) table->reloadData();
}

// The button's tag is its row, set in cellForRowAtIndexPath.
void CollectVC::addButtonClick(ui::Control& sender) { addShopGoodsRequestData(sender.tag()); }

void CollectVC::addShopGoodsRequestData(int row) {
  const MyCollectModel* model = modelAt(row);
  if (!model) return;
  tip_.addToCart(shared_from_this(), model->goods_id());
}

// Every row has the same height, matching the height given to createTable.
double CollectVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return CollectionCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> CollectVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  // A reused cell is taken first, and a new one is made only when none is free.
  auto cell = table.dequeueReusableCell<CollectionCell>(CollectionCell::kReuseIdentifier);
  if (!cell) cell = std::make_shared<CollectionCell>();
  const MyCollectModel* found = modelAt(ip.row);
  // With no model at the row, the cell goes back without new contents.
  if (!found) return cell;
  const MyCollectModel& model = *found;
  if (auto v = cell->contentsLabel()) v->setText(model.goods_name());
  // The fullwidth yen sign goes before the price text.
  if (auto v = cell->moneyLabel()) v->setText("\uFFE5" + model.goods_price());
  if (auto v = cell->salesLabel()) v->setText("销售" + model.goods_salenum());
  showGoodsImage(cell->productImageView(), model.goods_image());
  if (auto add = cell->addButton()) {
    // The tag carries the row to addButtonClick, which looks the model up again through
    // addShopGoodsRequestData.
    add->setTag(ip.row);
    screenparts::onTap(*add, selfAs<CollectVC>(), "addButtonClick:", &CollectVC::addButtonClick);
  }
  return cell;
}

// Only the delete style acts, by sending the delete request for that row.
void CollectVC::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) {
  if (style == ui::TableViewCellEditingStyle::Delete) sendDellectRequestData(ip);
}

}  // namespace catalogue
