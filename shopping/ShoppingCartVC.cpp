/*
 * Builds and drives the cart screen: a grouped table with one section per store, two bars sharing
 * one frame above the tab bar, and an empty-cart view over the table's frame. viewDidLoad must
 * create the table first, because the empty-cart view copies its frame and later steps use
 * `shoppingTableView_`. Each appearance starts the pull-down header, which fetches the cart;
 * `handleCart` loads the answer into `cart_` (a CartState) and shows either the table and bars or
 * the empty view. Selection taps change `cart_`, reload the table and recompute the total.
 * Quantity edits and deletions call the server and fetch the cart again on success.
 */
#include "shopping/ShoppingCartVC.h"

#include "catalogue/ShopingDetailsVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/net/CallFailure.h"
#include "logic/core/paging/RefreshCall.h"
#include "logic/core/paging/RefreshSettle.h"
#include "logic/core/signin/SaveInfo.h"
#include "logic/shopping/ShoppingCartModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/TablePullRefresh.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/ShoppingCartBackView.h"
#include "shopping/ShoppingCartCell.h"

namespace shopping {

namespace {

// Height of each bottom bar. The table's height subtracts it together with 64 at the top and 49
// for the tab bar.
constexpr double kCartBarHeight = 56;
// Store headers and both bars all draw their circle through this, so every circle picks its image
// the same way.
ui::Image cartCircle(bool selected) { return ui::Image::named(circleImageName(selected)); }

// The cart position of a table row; none for a negative section or row.
std::optional<CartPosition> positionOf(const ui::IndexPath& ip) {
  // Rejects negative values before the casts below, which would otherwise turn them into huge
  // indexes.
  if (ip.section < 0 || ip.row < 0) return std::nullopt;
  return CartPosition{static_cast<std::size_t>(ip.section), static_cast<std::size_t>(ip.row)};
}

}  // namespace

// The order matters: the table comes first, then the bars, then the back view that copies the
// table's frame.
void ShoppingCartVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle("购物车");
  view()->setBackgroundColor(screenparts::kPageGrey);
  // Starts with an empty cart, so the table shows no sections until the first fetch returns.
  cart_.clear();
  shopNum_ = 0;
  createTableView();

  // Titled "编辑" at first; rightNavBtnClick switches it to "完成" and back as it swaps the two bars.
  auto edit = screenparts::GHControl::createButtonWithFrame(
      ui::Rect(0, 0, 50, 30), "", this, "rightNavBtnClick",
      screenparts::tapHandler(selfAs<ShoppingCartVC>(), &ShoppingCartVC::rightNavBtnClick), "编辑");
  edit->setOutletName("rightNarBtn");
  rightNarBtn_ = edit;
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(edit));

  createBars();
  // The edit bar is created last and so lies on top; hiding it leaves the settlement bar visible.
  if (auto bar = bottmView()) bar->setHidden(true);
  createBackView();
  screenparts::GHControl::setExtraCellLineHidden(*shoppingTableView_);
}

void ShoppingCartVC::createTableView() {
  const ui::Rect screen = ui::Screen::mainBounds();
  // Example on an 812-point screen: height 812 − 64 − 49 − 56 = 643. The table then ends at 707,
  // where the bars begin (812 − 49 − 56).
  auto table = std::make_shared<ui::TableView>(
      ui::Rect(0, 64, screen.width(), screen.height() - 64 - 49 - kCartBarHeight), ui::TableViewStyle::Grouped);
  table->setOutletName("shoppingTableView");
  // Aliasing shared_ptr: it shares ownership with the controller while pointing at its table
  // interface. shared_from_this requires the controller to be owned by a shared_ptr already.
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setBackgroundColor(screenparts::kPageGrey);
  view()->addSubview(table);
  // The table is placed by hand at y 64, so automatic insets would shift it twice.
  setAutomaticallyAdjustsScrollViewInsets(false);
  shoppingTableView_ = table;
}

// The two bars of the screen's interface file, in the 56 points above the tab bar. The edit bar
// lies above the settlement bar when both show.
void ShoppingCartVC::createBars() {
  const ui::Rect screen = ui::Screen::mainBounds();
  const double w = screen.width();
  const ui::Rect barFrame(0, screen.height() - 49 - kCartBarHeight, w, kCartBarHeight);

  auto self = selfAs<ShoppingCartVC>();
  // Puts a 20-point circle at x 12 under an 80-point button as high as the bar. The title is inset
  // 30 points so it sits right of the circle, and the whole area is tappable.
  auto circleAndAllButton = [&](ui::View& bar, std::weak_ptr<ui::ImageView>& circleKeep, const char* imageOutlet,
                                std::weak_ptr<ui::Button>& allKeep, const char* buttonOutlet, const char* actionName,
                                void (ShoppingCartVC::*method)(ui::Control&)) {
    screenparts::addPart<ui::ImageView>(bar, circleKeep, imageOutlet, ui::Rect(12, 18, 20, 20))
        ->setImage(cartCircle(false));
    auto all = screenparts::addPart<ui::Button>(bar, allKeep, buttonOutlet, ui::Rect(0, 0, 80, kCartBarHeight),
                                                ui::ButtonType::Custom);
    all->setTitle("全选");
    all->setTitleColor(ui::Color::black());
    all->setTitleEdgeInsets(ui::EdgeInsets{0, 30, 0, 0});
    screenparts::onTap(*all, self, actionName, method);
  };
  // A 100-point button on the bar's right edge, red with white text.
  auto bigButton = [&](ui::View& bar, const char* title, const char* actionName,
                       void (ShoppingCartVC::*method)(ui::Control&)) {
    auto button =
        screenparts::addPart<ui::Button>(bar, "", ui::Rect(w - 100, 0, 100, kCartBarHeight), ui::ButtonType::Custom);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->setBackgroundColor(screenparts::kCartRed);
    screenparts::onTap(*button, self, actionName, method);
  };

  auto settle = screenparts::addPart<ui::View>(*view(), AllView_, "AllView", barFrame);
  settle->setBackgroundColor(ui::Color::white());
  circleAndAllButton(*settle, bootmAllImageView_, "bootmAllImageView", allShopButton_, "allShopButton",
                     "allFutureButton:", &ShoppingCartVC::allFutureButton);
  // Sits between the select-all button (0–80) and the big button (w − 100 to w). On a 375-point
  // screen it is 185 points wide.
  screenparts::addLabel(*settle, allMoneyPay_, "allMoneyPay", ui::Rect(85, 0, w - 85 - 105, kCartBarHeight),
                        {.font = ui::Font::systemFont(14), .color = screenparts::kCartRed})
      ->setText(CartState::loadedTotalText());
  bigButton(*settle, "结算", "settlementButton:", &ShoppingCartVC::settlementButton);

  // Added after the settlement bar with the same frame, so it covers it whenever it shows.
  auto editBar = screenparts::addPart<ui::View>(*view(), bottmView_, "bottmView", barFrame);
  editBar->setBackgroundColor(ui::Color::grey());
  circleAndAllButton(*editBar, bootmDeleteImageView_, "bootmDeleteImageView", allDeleteButton_, "allDeleteButton",
                     "allDeleteClick:", &ShoppingCartVC::allDeleteClick);
  bigButton(*editBar, "删除", "deleteClick:", &ShoppingCartVC::deleteClick);
}

// The empty-cart view has the table's frame and stays hidden until a fetch finds no store.
void ShoppingCartVC::createBackView() {
  auto back = ShoppingCartBackView::loadFromNib();
  back->setOutletName("shopBackView");
  back->setFrame(shoppingTableView_->frame());
  back->layoutSubviews();
  view()->addSubview(back);
  if (auto button = back->goLookButton()) {
    screenparts::onTap(*button, selfAs<ShoppingCartVC>(), "goLookButtonClick", &ShoppingCartVC::goLookButtonClick);
  }
  back->setHidden(true);
  shopBackView_ = back;
}

// The header is added and begun on every appearance, so the cart is fetched again each time the
// screen shows.
void ShoppingCartVC::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  addRefreshHeaderAndFooter();
}

void ShoppingCartVC::addRefreshHeaderAndFooter() {
  std::weak_ptr<ShoppingCartVC> weak = selfAs<ShoppingCartVC>();
  // Weak capture, so the header never keeps the screen alive. Without a network it only ends the
  // refresh after a toast.
  screenparts::headerAddRefresh(*shoppingTableView_, [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (!screenparts::GHControl::isExistNetwork()) {
      screenparts::showToast(core::kNoNetworkText);
      self->endRefresh();
      return;
    }
    self->sendRequestData();
  });
  // Beginning the refresh runs the closure above, which starts the fetch.
  screenparts::headerBeginRefresh(*shoppingTableView_);
}

void ShoppingCartVC::endRefresh() { screenparts::headerEndRefresh(*shoppingTableView_); }

void ShoppingCartVC::reloadTable() { shoppingTableView_->reloadData(); }

ShoppingCartModel* ShoppingCartVC::goodsAt(const ui::IndexPath& ip) const {
  auto at = positionOf(ip);
  return at ? cart_.goodsAt(at->section, at->row) : nullptr;
}

void ShoppingCartVC::sendRequestData() {
  // Each fetch takes a fresh ticket, and `isCurrent` accepts only the newest one. If a pull is
  // followed by a refetch after a quantity change, an answer to the pull that arrives later is
  // dropped.
  const core::PagingState::Ticket ticket = fetches_.beginLoad();
  // Weak: the refresh may end after the call has let go of the screen (posted).
  std::weak_ptr<ShoppingCartVC> weak = selfAs<ShoppingCartVC>();
  const std::string buyer = core::SaveInfo::shareSaveInfo().userIdText();
  core::Refresh refresh;
  refresh.isCurrent = [weak, ticket] {
    auto self = weak.lock();
    return self && self->fetches_.isCurrent(ticket);
  };
  refresh.end = [weak] {
    if (auto self = weak.lock()) self->endRefresh();
  };
  refresh.onLoad = [weak](const Value& answer, core::RefreshSettle& settle) {
    if (auto self = weak.lock()) self->handleCart(answer, settle);
  };
  refresh.onRefused = core::toastMsg;
  core::Call call(shared_from_this(), "app/cart/index", Value{{"buyer_id", buyer}});
  // The header's closure checks the network before calling here; refetches after a change skip
  // that check as well.
  core::sendRefresh(std::move(call.skipNetworkCheck()), std::move(refresh));
}

// Both paths call `settle` once, which ends the header's refresh.
void ShoppingCartVC::handleCart(const Value& answer, core::RefreshSettle& settle) {
  shopBackView_->setHidden(true);
  rightNarBtn_->setHidden(false);
  if (auto bar = AllView()) bar->setHidden(false);
  view()->setBackgroundColor(screenparts::kPageGrey);
  cart_.load(answer);
  // At least one store: shows the settlement bar and edit button, resyncs the circles, and resets
  // the total text to the loaded total before the table reloads.
  if (cart_.storeCount() > 0) {
    updateAllButtonState();
    if (auto label = allMoneyPay()) label->setText(CartState::loadedTotalText());
    settle();
    reloadTable();
    return;
  }
  // Empty cart: the reload clears old rows, the edit mode resets, both bars and the edit button
  // hide, and the empty view shows on white.
  reloadTable();
  screenparts::showToast("暂时还没有购物");
  allMoneyPayStr();
  rightNarBtn_->setTitle("编辑");
  if (auto bar = bottmView()) bar->setHidden(true);
  shopBackView_->setHidden(false);
  rightNarBtn_->setHidden(true);
  if (auto bar = AllView()) bar->setHidden(true);
  view()->setBackgroundColor(ui::Color::white());
  settle();
}

// ---- selection

void ShoppingCartVC::rightImageButtonClick(ui::Control& sender) {
  // The row comes from the cell that holds the button, because that button's tag carries only the
  // section. A false answer from toggleGoods leaves the screen unchanged.
  auto ip = indexPathOfControl(sender);
  auto at = ip ? positionOf(*ip) : std::nullopt;
  if (!at || !cart_.toggleGoods(at->section, at->row)) return;
  reloadTable();
  allMoneyPayStr();
}

void ShoppingCartVC::rightBtnClick(ui::Control& sender) {
  // The header circle's tag is its section. A negative tag is rejected before the cast.
  if (sender.tag() < 0 || !cart_.toggleStore(static_cast<std::size_t>(sender.tag()))) return;
  reloadTable();
  allMoneyPayStr();
}

void ShoppingCartVC::allFutureButton(ui::Control& sender) {
  // CartState decides whether everything is now selected; the bar's circle mirrors that answer.
  const bool all = cart_.selectAllFromSettlementBar();
  if (auto v = bootmAllImageView()) v->setImage(cartCircle(all));
  if (auto b = dynamic_cast<ui::Button*>(&sender)) b->setTitle("全选");
  reloadTable();
  allMoneyPayStr();
}

void ShoppingCartVC::allDeleteClick(ui::Control& sender) {
  // Same as the settlement bar, but through the edit bar's selection state.
  const bool all = cart_.selectAllFromEditBar();
  if (auto v = bootmDeleteImageView()) v->setImage(cartCircle(all));
  if (auto b = dynamic_cast<ui::Button*>(&sender)) b->setTitle("全选");
  allMoneyPayStr();
  reloadTable();
}

// The edit bar turns grey when the total is 0 cents and red otherwise, then both circles are
// resynced.
void ShoppingCartVC::allMoneyPayStr() {
  const core::Money total = cart_.computeTotal();
  if (auto label = allMoneyPay()) label->setText(cart_.totalText());
  if (auto bar = bottmView()) bar->setBackgroundColor(total.cents() == 0 ? ui::Color::grey() : screenparts::kCartRed);
  updateAllButtonState();
}

void ShoppingCartVC::updateAllButtonState() {
  // One answer drives both bars' circles, so they always agree.
  const bool on = cart_.updateAllButtonState();
  if (auto v = bootmAllImageView()) v->setImage(cartCircle(on));
  if (auto v = bootmDeleteImageView()) v->setImage(cartCircle(on));
  if (auto b = allShopButton()) b->setTitle("全选");
  if (auto b = allDeleteButton()) b->setTitle("全选");
}

// ---- quantities

std::optional<ui::IndexPath> ShoppingCartVC::indexPathOfControl(ui::Control& sender) {
  // Only cells on screen are searched; a control in any other cell yields no path.
  for (const auto& cell : shoppingTableView_->visibleCells()) {
    if (sender.isDescendantOf(cell->contentView().get())) return shoppingTableView_->indexPathForCell(cell);
  }
  return std::nullopt;
}

std::optional<CartPosition> ShoppingCartVC::rowOfControl(ui::Control& sender, int tagBase) {
  // A decodable tag names the row directly. Otherwise the cell lookup is used and the goods must
  // exist, so callers may dereference goodsAt without a null check.
  if (auto at = cart_tags::decode(sender.tag(), tagBase, cart_)) return at;
  // A row past the tags' range carries -1: the row of its cell in the table.
  auto ip = indexPathOfControl(sender);
  auto at = ip ? positionOf(*ip) : std::nullopt;
  if (!at || !cart_.goodsAt(at->section, at->row)) return std::nullopt;
  return at;
}

void ShoppingCartVC::addButtonClick(ui::Control& sender) { addButtonClickOrReductionButtonClick(true, sender); }

void ShoppingCartVC::reductionButtonClick(ui::Control& sender) { addButtonClickOrReductionButtonClick(false, sender); }

void ShoppingCartVC::addButtonClickOrReductionButtonClick(bool plus, ui::Control& sender) {
  // Drops the cart id a quantity dialog may have left behind.
  cart_ids_.clear();
  auto at = rowOfControl(sender, cart_tags::kStepBase);
  if (!at) return;
  const ShoppingCartModel& goods = *cart_.goodsAt(at->section, at->row);
  // stepQuantity gives the new quantity and a verdict. shopNum_ takes that quantity even when
  // nothing is sent.
  const QuantityChange change = stepQuantity(goods, plus);
  shopNum_ = static_cast<int>(change.quantity);
  switch (change.verdict) {
    // Only Send reaches the server; its success refetches the cart, which redraws the quantity.
    case QuantityVerdict::Send: sendAddShopGoodsCartId(goods.cart_id, std::to_string(change.quantity)); break;
    case QuantityVerdict::AboveStock: screenparts::showToast(kAboveStockText); break;
    case QuantityVerdict::NotAllowed: break;
  }
}

// Stores the stock and cart id in members before the dialog opens, because its confirm closure
// reads them from there and not from the row.
void ShoppingCartVC::changeCellNumLab(ui::Control& sender) {
  auto at = rowOfControl(sender, cart_tags::kNumberBase);
  if (!at) return;
  const ShoppingCartModel& goods = *cart_.goodsAt(at->section, at->row);
  shopAllNum_ = sys::intValueOfText(goods.goods_storage);
  cart_ids_ = goods.cart_id;
  showInputBidNum(goods.goods_storage);
}

void ShoppingCartVC::showInputBidNum(const std::string& stock) {
  auto alert = ui::AlertController::create("", "请输入要购买的数量", ui::AlertControllerStyle::Alert);
  std::weak_ptr<ShoppingCartVC> weak = selfAs<ShoppingCartVC>();
  std::weak_ptr<ui::AlertController> weakAlert = alert;
  alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  // Weak captures of the screen and the alert; a missing text field ends the action silently.
  alert->addAction(ui::AlertAction::create("确定", ui::AlertActionStyle::Default, [weak, weakAlert](ui::AlertAction&) {
    auto self = weak.lock();
    auto a = weakAlert.lock();
    if (!self || !a || a->textFields().empty()) return;
    // Unlike plus/minus, an invalid entry here shows kBadQuantityText instead of doing nothing.
    const QuantityChange change = dialogQuantity(a->textFields().front()->text(), std::to_string(self->shopAllNum_));
    switch (change.verdict) {
      case QuantityVerdict::Send: self->sendAddShopGoodsCartId(self->cart_ids_, std::to_string(change.quantity)); break;
      case QuantityVerdict::AboveStock: screenparts::showToast(kAboveStockText); break;
      case QuantityVerdict::NotAllowed: screenparts::showToast(kBadQuantityText); break;
    }
  }));
  // The placeholder shows the stock, and the number pad limits typing to digits.
  alert->addTextField([stock](ui::TextField& field) {
    field.setPlaceholder("库存量为" + stock);
    field.setKeyboardType(ui::KeyboardType::NumberPad);
  });
  presentViewController(alert, true);
}

void ShoppingCartVC::sendAddShopGoodsCartId(const std::string& cartId, const std::string& goodsNum) {
  auto self = selfAs<ShoppingCartVC>();
  // A successful edit refetches the whole cart instead of patching the row.
  core::Call(self, "app/cart/edit_cart_num", Value{{"cart_id", cartId}, {"goods_num", goodsNum}})
      .onSuccess(self, &ShoppingCartVC::sendRequestData)
      .onRefused(core::toastMsg)
      .send();
}

// ---- edit mode, deletion, settlement

void ShoppingCartVC::rightNavBtnClick() {
  // When the edit bar is missing, the else branch runs and the screen returns to settlement mode.
  auto editBar = bottmView();
  auto settleBar = AllView();
  if (editBar && editBar->isHidden()) {
    rightNarBtn_->setTitle("完成");
    editBar->setHidden(false);
    if (settleBar) settleBar->setHidden(true);
  } else {
    rightNarBtn_->setTitle("编辑");
    if (editBar) editBar->setHidden(true);
    if (settleBar) settleBar->setHidden(false);
  }
  // The circles are resynced because the bar that now shows may reflect a different selection.
  updateAllButtonState();
}

void ShoppingCartVC::deleteClick(ui::Control&) {
  // Collects the ids of the selected goods; an empty result ends in deleteShopDoods' toast.
  mutDataArray_ = cart_.collectCartIdPieces();
  cartIds_ = cart_.collectCartIds();
  deleteShopDoods(std::nullopt, cartIds_);
}

void ShoppingCartVC::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) {
  // Only Delete is handled; any other editing style changes nothing.
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  const ShoppingCartModel* goods = goodsAt(ip);
  if (!goods) return;
  // Stays true until a swipe deletion succeeds.
  isOnly_ = true;
  deleteShopDoods(ip, goods->cart_id);
}

void ShoppingCartVC::deleteShopDoods(std::optional<ui::IndexPath> indexPath, const std::string& cartIds) {
  // Sends nothing when no id was collected.
  if (cartIds.empty()) {
    screenparts::showToast("请选择要删除的商品");
    return;
  }
  const bool bySwipe = indexPath.has_value();
  // A swipe deletion drops the goods from `cart_` at once, so the reload right after shows it gone
  // before the refetch returns. A button deletion waits for the refetch.
  core::Call(shared_from_this(), "app/cart/del", Value{{"cart_ids", cartIds}})
      .onSuccess([this, bySwipe, cartIds](const Value&) {
        if (bySwipe) {
          isOnly_ = false;
          // By cart id: the cart may have been fetched again while the deletion was on its way.
          cart_.removeGoods(cartIds);
        }
        sendRequestData();
        reloadTable();
      })
      .onRefused([](const Value&) { screenparts::showToast("数据删除失败，请稍后再试"); })
      .send();
}

// Settlement needs at least one selected goods; the collected ids go to the order screen.
void ShoppingCartVC::settlementButton(ui::Control&) {
  cartIds_ = cart_.collectCartIds();
  if (cartIds_.empty()) {
    screenparts::showToast("请选择商品");
    return;
  }
  ConfirmorderVC::pushFrom(*this, {.cartIds = cartIds_});
}

// Posts "isReferred" with the screen as its object; what happens next is up to the observers.
void ShoppingCartVC::goLookButtonClick() { sys::NotificationCenter::defaultCenter().post("isReferred", this); }

// ---- table

int ShoppingCartVC::numberOfSections(ui::TableView&) { return static_cast<int>(cart_.storeCount()); }

// A negative section has no rows.
int ShoppingCartVC::numberOfRowsInSection(ui::TableView&, int section) {
  return section < 0 ? 0 : static_cast<int>(cart_.rowCount(static_cast<std::size_t>(section)));
}

std::shared_ptr<ui::TableViewCell> ShoppingCartVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
  // Reuses a queued cell, or loads a new one from its interface file.
  auto cell = table.dequeueReusableCell<ShoppingCartCell>(ShoppingCartCell::kReuseIdentifier);
  if (!cell) cell = ShoppingCartCell::loadFromNib();
  const auto at = positionOf(ip);
  ShoppingCartModel* goods = goodsAt(ip);
  // A row outside the cart gets the cell unfilled and unwired.
  if (!goods) return cell;
  const std::size_t section = at->section;
  const std::size_t row = at->row;
  cell->dataWithCell(*goods, sys::intValueOfText(cart_.sectionStateArray()[section]), cart_.allGoods());
  if (auto v = cell->shopDetailContent()) v->setText(cart_.specText(section, row));

  if (auto b = cell->rightButton()) {
    // Only the section goes into this tag, so rightImageButtonClick finds the row through the
    // cell.
    b->setTag(ip.section);
    screenparts::onTap(*b, selfAs<ShoppingCartVC>(), "rightImageButtonClick:", &ShoppingCartVC::rightImageButtonClick);
  }
  // Plus and minus share one tag; which method the tap reaches decides the direction.
  const int stepTag = cart_tags::encode(section, row, cart_tags::kStepBase);
  if (auto b = cell->addButton()) {
    b->setTag(stepTag);
    screenparts::onTap(*b, selfAs<ShoppingCartVC>(), "addButtonClick:", &ShoppingCartVC::addButtonClick);
  }
  if (auto b = cell->reductionButton()) {
    b->setTag(stepTag);
    screenparts::onTap(*b, selfAs<ShoppingCartVC>(), "reductionButtonClick:", &ShoppingCartVC::reductionButtonClick);
  }
  if (auto b = cell->numberBtn()) {
    b->setTag(cart_tags::encode(section, row, cart_tags::kNumberBase));
    screenparts::onTap(*b, selfAs<ShoppingCartVC>(), "changeCellNumLab:", &ShoppingCartVC::changeCellNumLab);
  }
  return cell;
}

// Builds a new header on every call; headView_ keeps only the last one built.
std::shared_ptr<ui::View> ShoppingCartVC::createHeadView(int section) {
  const double w = ui::Screen::mainBounds().width();
  auto head = std::make_shared<ui::Control>();
  head->setFrame(ui::Rect(0, 0, w, 45));
  head->setBackgroundColor(ui::Color::white());
  headView_ = head;

  auto gap = std::make_shared<ui::View>(ui::Rect(0, 0, w, 5));
  gap->setBackgroundColor(screenparts::kPageGrey);
  head->addSubview(gap);

  const ui::Image storeImage = ui::Image::named("店铺");
  // The store icon is sized to its image, right of the 40-point circle.
  auto icon = std::make_shared<ui::ImageView>(ui::Rect(40, 18, storeImage.size().width, storeImage.size().height));
  icon->setImage(storeImage);
  head->addSubview(icon);

  // A negative section reads store 0 from the cart. The circle's tag keeps the raw value, which
  // rightBtnClick rejects.
  const auto s = static_cast<std::size_t>(std::max(section, 0));
  auto circle = screenparts::GHControl::createButtonWithFrame(
      ui::Rect(0, 8, 40, 35), "", this,
      "rightBtnClick:", screenparts::tapHandler(selfAs<ShoppingCartVC>(), &ShoppingCartVC::rightBtnClick), "");
  circle->setImage(cartCircle(cart_.storeCircleSelected(s)));
  circle->setTag(section);
  head->addSubview(circle);

  auto name = screenparts::GHControl::createLabelWithFrame(ui::Rect(63, 11, w - 85, 30), 14, cart_.storeName(s));
  name->setTextColor(screenparts::kCaptionText);
  head->addSubview(name);
  return head;
}

std::shared_ptr<ui::View> ShoppingCartVC::createFootView(int section) {
  const double w = ui::Screen::mainBounds().width();
  // 12 points tall, matching heightForFooter; the label is right-aligned 5 points from the edge.
  auto foot = std::make_shared<ui::View>(ui::Rect(0, 0, w, 12));
  foot->setBackgroundColor(screenparts::kPageGrey);
  footView_ = foot;
  auto label = screenparts::GHControl::createLabelWithFrame(
      ui::Rect(0, 3, w - 5, 10), 10, cart_.storeFooterText(static_cast<std::size_t>(std::max(section, 0))));
  label->setTextColor(screenparts::kStatusOrange);
  label->setTextAlignment(ui::TextAlignment::Right);
  foot->addSubview(label);
  return foot;
}

std::shared_ptr<ui::View> ShoppingCartVC::viewForHeader(ui::TableView&, int section) { return createHeadView(section); }

std::shared_ptr<ui::View> ShoppingCartVC::viewForFooter(ui::TableView&, int section) { return createFootView(section); }

void ShoppingCartVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  // The row is deselected both inside the animation and straight away, before the goods' details
  // are pushed.
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
  table.deselectRowAtIndexPath(ip, true);
  const ShoppingCartModel* goods = goodsAt(ip);
  if (!goods) return;
  catalogue::ShopingDetailsVC::pushFrom(*this, goods->goods_id);
}

}  // namespace shopping
