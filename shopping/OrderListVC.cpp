/*
 * Lists a user's orders of one state, one table section per order: a header with the pay serial
 * number and status, goods rows, and a footer with the amount. A PagedList pages
 * "app/User/my_order" and calls handleLoad for the first page and handleMore for later ones. These
 * two fill dataArray_ and subMutArray_, the parallel vectors that every table callback indexes by
 * section. settings_ supplies the title, order state and texts. Headers and footer buttons carry
 * their section in their tag, and actions look the order up by that tag to push another screen or
 * send a request, refreshing the list after a cancel or a receipt confirmation.
 */
#include "shopping/OrderListVC.h"

#include "catalogue/ShopingDetailsVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/ConfirmorderVC.h"
#include "shopping/OrderCells.h"
#include "shopping/OrderDetailsVC.h"
#include "shopping/PayWebView.h"

namespace shopping {

// Built once on the first call. The sheet shows the reasons in this order, and the chosen title is
// sent as the reason.
const std::vector<std::string>& OrderListVC::cancelReasons() {
  static const std::vector<std::string> reasons = {"我不想买了", "信息填写错误、重新拍", "配送时差问题", "其他"};
  return reasons;
}

// Read anew on each call, so layouts follow the current main bounds.
double OrderListVC::screenWidth() { return ui::Screen::mainBounds().width(); }
double OrderListVC::screenHeight() { return ui::Screen::mainBounds().height(); }

// Before viewDidLoad creates the list, a static empty object is returned, so the reference stays
// valid either way.
const Value& OrderListVC::postDic() const {
  static const Value empty = Value::object();
  return list_ ? list_->params() : empty;
}

void OrderListVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle(settings_.title);
  // Both vectors are cleared together so they stay the same length for section indexing.
  dataArray_.clear();
  subMutArray_.clear();
  const double w = screenWidth();
  const double h = screenHeight();
  auto root = view();

  auto table = screenparts::addPart<ui::TableView>(
      *root, table_, settings_.tableOutlet, ui::Rect(0, 0, w, standAlone_ ? h : h - 94), ui::TableViewStyle::Grouped);
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  table->setBackgroundColor(screenparts::kPageGrey);

  // Centred vertically at h / 2 - 20 with height 40. It stays hidden until handleLoad finds no
  // orders.
  auto label =
      screenparts::GHControl::createLabelWithFrame(ui::Rect(30, h / 2 - 20, w - 60, 40), 15, settings_.emptyText);
  label->setOutletName("label");
  label->setTextColor(screenparts::kCaptionText);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setHidden(true);
  root->addSubview(label);
  label_ = label;

  // The user id is read once, here.
  std::weak_ptr<OrderListVC> weak = selfAs<OrderListVC>();
  // Paging starts with "page" set to "0", and "order_state" comes from settings_.
  list_ = std::make_shared<screenparts::PagedList>(weak, table_, "app/User/my_order",
                                                   Value{{"page", "0"},
                                                         {"user_id", core::SaveInfo::shareSaveInfo().userIdText()},
                                                         {"order_state", settings_.orderState}});
  list_->setHandlers(weak, &OrderListVC::handleLoad, &OrderListVC::handleMore);
  // Past the last page there is no more data; a refused answer is judged by its code instead.
  list_->setMoreGate([weak](const Value& answer) {
    auto self = weak.lock();
    if (!self || !core::passesSuccessTest(answer, core::SuccessTest::Standard)) return false;
    // With the page counter at 3 and "pageamount" 2 this returns true. At 2 and 2 it returns
    // false.
    return self->list_->page() > sys::intValue(sys::member(sys::member(answer, "data"), "pageamount"));
  });
  list_->addRefreshHeaderAndFooter();
}

// Every showing starts over from page 1 with a new header and footer (the first showing too,
// so set-up itself sends nothing).
void OrderListVC::viewWillAppear(bool animated) {
  RootVC::viewWillAppear(animated);
  addRefreshHeaderAndFooter();
}

void OrderListVC::addRefreshHeaderAndFooter() {
  // Before viewDidLoad there is no list to refresh.
  if (!list_) return;
  list_->addRefreshHeaderAndFooter();
  list_->beginRefresh();
}

void OrderListVC::handleLoad(const Value& answer) {
  // Unlike handleMore, this replaces both vectors. An answer without a list array empties them and
  // shows the empty label.
  OrderListRows rows = orderListRowsOf(answer);
  dataArray_ = std::move(rows.orders);
  subMutArray_ = std::move(rows.goods);
  const int answerPage = static_cast<int>(sys::intValue(sys::member(sys::member(answer, "data"), "page")));
  if (auto label = label_.lock()) label->setHidden(!dataArray_.empty());
  // After a non-empty first page, the next request asks for page 2. A list that is not all orders
  // also goes to 2 even when empty. Only an empty all-orders list takes the answer's "page" value.
  if (!dataArray_.empty() || !settings_.allOrders) {
    list_->setPage(2);
  } else {
    list_->setPage(answerPage);
  }
  if (auto table = table_.lock()) table->reloadData();
}

screenparts::PagedList::More OrderListVC::handleMore(const Value& answer) {
  // A failing answer leaves both vectors as they were.
  if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return screenparts::PagedList::More::Idle;
  OrderListRows rows = orderListRowsOf(answer);
  if (rows.orders.empty()) return screenparts::PagedList::More::NoMoreData;
  // rows.goods[i] exists because orderListRowsOf pushes exactly one goods vector per order.
  for (size_t i = 0; i < rows.orders.size(); ++i) {
    dataArray_.push_back(std::move(rows.orders[i]));
    subMutArray_.push_back(std::move(rows.goods[i]));
  }
  if (auto table = table_.lock()) table->reloadData();
  return screenparts::PagedList::More::Appended;
}

const AllGoodsOrders* OrderListVC::orderAt(int section) const {
  // Null for a section outside the list. Each caller checks, so a stale tag or section does
  // nothing.
  if (section < 0 || section >= static_cast<int>(dataArray_.size())) return nullptr;
  return dataArray_[static_cast<size_t>(section)].get();
}

// ---- table

std::shared_ptr<ui::View> OrderListVC::viewForHeader(ui::TableView&, int section) {
  auto head = createHeadView(section);
  // Only the most recently built header is kept.
  headView_ = head;
  return head;
}

std::shared_ptr<ui::View> OrderListVC::viewForFooter(ui::TableView&, int section) {
  auto foot = createFootView(section);
  footView_ = foot;
  return foot;
}

std::shared_ptr<ui::TableViewCell> OrderListVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  // A section with no goods vector falls back to this static empty one and so gets the multi-goods
  // cell.
  static const OrderGoods none;
  const OrderGoods& goods = ip.section >= 0 && ip.section < static_cast<int>(subMutArray_.size())
                                ? subMutArray_[static_cast<size_t>(ip.section)]
                                : none;
  const AllGoodsOrders* order = orderAt(ip.section);
  // Exactly one goods line uses the single-goods cell, so front() below has an element. Zero or
  // several use the multi-goods cell.
  if (goods.size() == 1) {
    auto cell = table.dequeueReusableCell<WaiteSendCell>(WaiteSendCell::kReuseIdentifier);
    if (!cell) cell = std::make_shared<WaiteSendCell>();
    const AllGoodsOrders& one = *goods.front();
    if (auto v = cell->shopName()) v->setText(one.goods_name());
    if (auto v = cell->shopNum()) v->setText("X" + one.goods_num());
    // Without an order for the section, the time is blank.
    if (auto v = cell->shopTime()) v->setText(order ? order->add_time() : "");
    if (auto v = cell->shopImage()) ui::ImageLoader::shared().load(v, one.goods_image(), "商品默认图");
    return cell;
  }
  auto cell = table.dequeueReusableCell<MenyGoodsCell>(MenyGoodsCell::kReuseIdentifier);
  if (!cell) cell = MenyGoodsCell::create(weak_from_this());
  cell->modelWithArray(goods);
  configureMultiGoodsRow(*cell, ip.section);
  return cell;
}

void OrderListVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&table, ip] { table.deselectRowAtIndexPath(ip, true); });
  if (ip.section < 0 || ip.section >= static_cast<int>(subMutArray_.size())) return;
  const OrderGoods& goods = subMutArray_[static_cast<size_t>(ip.section)];
  // A tap on any row of a section opens the first goods line of that section, whatever row was
  // tapped.
  if (goods.empty()) return;
  catalogue::ShopingDetailsVC::pushFrom(*this, goods.front()->goods_id());
}

// ---- header and footer

std::shared_ptr<ui::View> OrderListVC::createHeadView(int section) {
  const double w = screenWidth();
  // The number label runs from x 83 to 27 points short of the right edge. Every header shows the
  // same status text from settings_, left aligned in the last 70 points.
  return makeHeader(section, "订单号:", ui::Rect(83, 11, w - 110, 30), settings_.headStatus,
                    ui::Rect(w - 70, 11, 70, 30), screenparts::kStatusOrange, ui::TextAlignment::Left);
}

std::shared_ptr<ui::View> OrderListVC::createFootView(int section) {
  const double w = screenWidth();
  const double captionWidth = settings_.footCaptionWidth;
  const AllGoodsOrders* order = orderAt(section);
  // The amount starts right after the caption: with a caption width of 70 it sits at x 88. A
  // missing order leaves the amount blank.
  return makeFooter(settings_.footCaption, ui::Rect(18, 5, captionWidth, 30), order ? order->order_amount() : "",
                    ui::Rect(18 + captionWidth, 5, w - 150, 30));
}

std::shared_ptr<ui::Control> OrderListVC::makeHeader(int section, const std::string& caption,
                                                     const ui::Rect& numberFrame, const std::string& status,
                                                     const ui::Rect& statusFrame, const ui::Color& statusColor,
                                                     ui::TextAlignment statusAlignment) {
  const double w = screenWidth();
  const AllGoodsOrders* order = orderAt(section);
  auto head = std::make_shared<ui::Control>(ui::Rect(0, 0, w, kHeaderHeight));
  head->setOutletName("headView");
  head->setBackgroundColor(ui::Color::white());
  // The tag holds the section, so headerClick can find the order when the header is tapped.
  head->setTag(section);

  // The 5-point grey strip at the top sets each section apart from the one above it.
  screenparts::addPart<ui::View>(*head, "", ui::Rect(0, 0, w, 5))->setBackgroundColor(screenparts::kPageGrey);
  auto shop = screenparts::addPart<ui::ImageView>(*head, "", ui::Image::named("店铺"));
  // The shop icon is framed at its image's own size.
  shop->setFrame(ui::Rect(16, 18, shop->image().size().width, shop->image().size().height));

  screenparts::addPart(*head, "caption",
                       screenparts::GHControl::createLabelWithFrame(ui::Rect(35, 11, 60, 30), 14, caption))
      ->setTextColor(screenparts::kCaptionText);
  screenparts::addPart(*head, "number",
                       screenparts::GHControl::createLabelWithFrame(numberFrame, 14, order ? order->pay_sn() : ""))
      ->setTextColor(screenparts::kNumberText);
  auto statusLabel =
      screenparts::addPart(*head, "status", screenparts::GHControl::createLabelWithFrame(statusFrame, 13, status));
  statusLabel->setTextColor(statusColor);
  statusLabel->setTextAlignment(statusAlignment);

  screenparts::onTap(*head, selfAs<OrderListVC>(), "headerClick:", &OrderListVC::headerClick);
  return head;
}

std::shared_ptr<ui::View> OrderListVC::makeFooter(const std::string& caption, const ui::Rect& captionFrame,
                                                  const std::string& amount, const ui::Rect& amountFrame) {
  const double w = screenWidth();
  auto foot = std::make_shared<ui::View>(ui::Rect(0, 0, w, kFooterHeight));
  foot->setOutletName("footView");
  foot->setBackgroundColor(ui::Color::white());
  // A hairline sits at the top and a 5-point grey band at y 40, under the caption and amount.
  screenparts::addPart<ui::View>(*foot, "", ui::Rect(0, 0, w, 0.5))->setBackgroundColor(screenparts::kRuleGrey);
  screenparts::addPart<ui::View>(*foot, "", ui::Rect(0, 40, w, 5))->setBackgroundColor(screenparts::kPageGrey);

  screenparts::addPart(*foot, "caption", screenparts::GHControl::createLabelWithFrame(captionFrame, 14, caption))
      ->setTextColor(screenparts::kCaptionText);
  auto amountLabel =
      screenparts::addPart(*foot, "amount", screenparts::GHControl::createLabelWithFrame(amountFrame, 14, amount));
  amountLabel->setFont(ui::Font::boldSystemFont(14));
  amountLabel->setTextColor(screenparts::kStatusOrange);
  return foot;
}

std::shared_ptr<ui::Button> OrderListVC::addFooterButton(ui::View& footer, int section, const std::string& title,
                                                         const ui::Rect& frame, const std::string& action,
                                                         void (OrderListVC::*method)(ui::Control&),
                                                         bool highlightedLooks) {
  auto button = screenparts::GHControl::createButtonWithFrame(
      frame, "评价商品_默认", this, action, screenparts::tapHandler(selfAs<OrderListVC>(), method), title);
  if (auto titleLabel = button->titleLabel()) titleLabel->setFont(ui::Font::systemFont(14));
  button->setTitleColor(screenparts::kStatusOrange, ui::ControlState::Normal);
  // Without highlightedLooks, the button keeps its normal look when pressed.
  if (highlightedLooks) {
    button->setTitleColor(ui::Color::white(), ui::ControlState::Highlighted);
    button->setBackgroundImage(ui::Image::named("保存修改_点击"), ui::ControlState::Highlighted);
  }
  // The tag holds the section, so the action can look the order up with orderAt.
  button->setTag(section);
  footer.addSubview(button);
  return button;
}

// ---- actions

void OrderListVC::headerClick(ui::Control& sender) {
  if (const AllGoodsOrders* order = orderAt(sender.tag())) pushOrderDetails(*order);
}

void OrderListVC::pushOrderDetails(const AllGoodsOrders& order) {
  auto nav = navigationController();
  if (!nav) return;
  auto detail = std::make_shared<OrderDetailsVC>();
  // The detail screen sends this pay serial number as its "pay_sn".
  detail->setOrder_id(order.pay_sn());
  nav->pushViewController(detail, true);
}

void OrderListVC::payBtnClick(ui::Control& sender) {
  // Without a network, only the toast is shown and no request is made.
  if (!screenparts::GHControl::isExistNetwork()) {
    screenparts::showToast(core::kNoNetworkText);
    return;
  }
  if (const AllGoodsOrders* order = orderAt(sender.tag())) gotoPayWebView(*order);
}

void OrderListVC::gotoPayWebView(const AllGoodsOrders& order) {
  const std::string paySn = order.pay_sn();
  // An empty pay serial number sends nothing. Only success is handled: the pay page is pushed.
  if (paySn.empty()) return;
  payPageCall(shared_from_this(), paySn, [this](const std::string& url) { pushPayPage(*this, url); }).send();
}

void OrderListVC::cancelBtnClick(ui::Control& sender) {
  const AllGoodsOrders* order = orderAt(sender.tag());
  if (!order) return;
  // The serial number is kept for the sheet's action closure, which reads it only when a reason is
  // picked.
  orderIds_ = order->pay_sn();
  createFeedBackView();
}

void OrderListVC::createFeedBackView() {
  // An action sheet with an empty title and message, one action per reason, and a cancel action
  // with no handler.
  auto sheet = ui::AlertController::create("", "", ui::AlertControllerStyle::ActionSheet);
  std::weak_ptr<OrderListVC> weak = selfAs<OrderListVC>();
  for (const std::string& reason : cancelReasons()) {
    sheet->addAction(ui::AlertAction::create(reason, ui::AlertActionStyle::Default, [weak](ui::AlertAction& action) {
      // The chosen action's title is sent as the reason, together with the stored pay serial
      // number.
      if (auto self = weak.lock()) self->sendRequestDataCancelOrderId(self->orderIds_, action.title());
    }));
  }
  sheet->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  presentViewController(sheet, true);
}

void OrderListVC::sendRequestDataCancelOrderId(const std::string& orderIds, const std::string& reason) {
  if (orderIds.empty()) return;
  // The success toast shows only for the all-orders list. Refused answers are toasted on every
  // list, and success refreshes from the first page.
  const bool toast = settings_.allOrders;
  core::Call(shared_from_this(), "app/User/cancel_order",
             Value{{"reason", reason}, {"user_id", core::SaveInfo::shareSaveInfo().userIdText()}, {"pay_sn", orderIds}})
      .onSuccess([this, toast](const Value& answer) {
        if (toast) core::toastMsg(answer);
        if (list_) list_->beginRefresh();
      })
      .onRefused(core::toastMsg)
      .send();
}

void OrderListVC::againPayBtnClick(ui::Control& sender) {
  if (const AllGoodsOrders* order = orderAt(sender.tag())) pushConfirmVC(*order);
}

void OrderListVC::pushConfirmVC(const AllGoodsOrders& order) {
  // Only the pay serial number is passed to the confirm screen.
  ConfirmorderVC::pushFrom(*this, {.paySn = order.pay_sn()});
}

void OrderListVC::confirmReceiptClick(ui::Control& sender) {
  if (const AllGoodsOrders* order = orderAt(sender.tag())) confirmReceipt(*order);
}

void OrderListVC::confirmReceipt(const AllGoodsOrders& order) {
  const std::string paySn = order.pay_sn();
  if (paySn.empty()) return;
  // No network pre-check is made here. On success the message is toasted and the list reloads from
  // the first page.
  core::Call(shared_from_this(), "app/User/confirm_receipt", Value{{"pay_sn", paySn}})
      .skipNetworkCheck()
      .onSuccess([this](const Value& answer) {
        core::toastMsg(answer);
        if (list_) list_->beginRefresh();
      })
      .send();
}

}  // namespace shopping
