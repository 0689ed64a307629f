/*
 * Builds the order confirmation screen in code: a white bottom bar with the total and a submit
 * button, and a grouped table whose header shows the receiver and address and whose footer carries
 * the payment type. Loading the view builds both, then posts requestParams to "app/goods/confirm";
 * an accepted answer replaces confirmation_, which the table's data source and delegate methods
 * read for every section, row, header and footer. An address-change notification repeats that
 * request. Submitting posts the same parameters to "app/order/index", and an answer that yields a
 * placed order opens OrderIsOverVC with the total, the pay serial and the receiver and address
 * texts shown in the header.
 */
#include "shopping/ConfirmorderVC.h"

#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "logic/shopping/AllGoodsOrders.h"
#include "logic/shopping/OrderOverModel.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/Toast.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"
#include "shopping/AddressForm.h"
#include "shopping/ConfirmViews.h"
#include "shopping/OrderIsOverVC.h"
#include "shopping/ReceiveAddressVC.h"

namespace shopping {

// Builds a fresh screen on each call and copies every hand-off text onto it before pushing, so the
// request made in viewDidLoad already carries them; when the opener has no navigation controller,
// the new screen is dropped.
void ConfirmorderVC::pushFrom(ui::ViewController& from, const HandOff& handOff) {
  auto confirm = std::make_shared<ConfirmorderVC>();
  confirm->setCartIds(handOff.cartIds);
  confirm->setOrderIds(handOff.orderIds);
  confirm->setGoodsIds(handOff.goodsIds);
  confirm->setGoodsNum(handOff.goodsNum);
  confirm->setPay_sn(handOff.paySn);
  confirm->setHidesBottomBarWhenPushed(true);
  if (auto nav = from.navigationController()) nav->pushViewController(confirm, true);
}

// The bar and the table are built before the request is sent, because showConfirmation writes into
// bootmMoney, the header labels and the table.
void ConfirmorderVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("确认订单");
  view()->setBackgroundColor(ui::Color::white());
  buildBottomBar();
  buildTable();
  sendRequestData();
  // Registered after the first request, so each later address change sends the same parameters
  // again and redraws the screen with the new receiver.
  addressObserver_ = screenparts::observe(kAddressChangedNotification, selfAs<ConfirmorderVC>(),
                                          &ConfirmorderVC::receiveAddressCityNameAndPhoneNum);
}

// The screen's own interface file: the bottom bar with the total and the submit control.
void ConfirmorderVC::buildBottomBar() {
  // The bar is kBottomBarHeight tall at the screen's bottom edge. On a 375-wide screen, the total
  // label spans x 15 to 255 and the submit button spans x 265 to 375, leaving a 10-point gap.
  const ui::Rect screen = ui::Screen::mainBounds();
  auto bar = screenparts::addPart<ui::View>(
      *view(), "", ui::Rect(0, screen.height() - kBottomBarHeight, screen.width(), kBottomBarHeight));
  bar->setBackgroundColor(ui::Color::white());

  screenparts::addLabel(*bar, bootmMoney_, "bootmMoney", ui::Rect(15, 10, screen.width() - 135, 30),
                        {.font = ui::Font::systemFont(16), .color = screenparts::kPriceRed});

  auto submit = screenparts::addPart<ui::Button>(
      *bar, subMitBtn_, "subMitBtn", ui::Rect(screen.width() - 110, 0, 110, kBottomBarHeight), ui::ButtonType::Custom);
  submit->setTitle("提交订单");
  submit->setTitleColor(ui::Color::white());
  submit->setBackgroundColor(screenparts::kPriceRed);
  screenparts::onTap(*submit, selfAs<ConfirmorderVC>(), "subMitClick:", &ConfirmorderVC::subMitClick);
}

void ConfirmorderVC::buildTable() {
  const ui::Rect screen = ui::Screen::mainBounds();
  // The table starts 64 points down and stops at the bar: on a 667-tall screen its height is 667 -
  // 64 - 50 = 553.
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 64, screen.width(), screen.height() - 64 - kBottomBarHeight),
                                               ui::TableViewStyle::Grouped);
  table->setOutletName("confirmTableView");
  table->setBackgroundColor(ui::Color::white());
  // The delegate and data source share ownership with this screen through aliasing pointers, so
  // shared_from_this needs the screen to be owned by a shared_ptr, as pushFrom makes it.
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  view()->addSubview(table);
  confirmTableView_ = table;

  headTabView_ = HeadTableView::loadFromNib();
  table->setTableHeaderView(headTabView_);
  if (auto change = headTabView_->changeAddressBtn()) {
    // Shown, but takes no touches.
    change->setUserInteractionEnabled(false);
    screenparts::onTap(*change, selfAs<ConfirmorderVC>(),
                       "changeAddressBtnClick:", &ConfirmorderVC::changeAddressBtnClick);
  }

  auto footer = FooterTableView::loadFromNib();
  table->setTableFooterView(footer);
  // A tap on the payment type reaches paryMoneyClick, which only logs.
  if (auto pay = footer->payType()) {
    screenparts::onTap(*pay, selfAs<ConfirmorderVC>(), "paryMoneyClick", &ConfirmorderVC::paryMoneyClick);
  }
}

// The same parameters feed both the confirm call and the order call. The user id is read from
// SaveInfo on each call, and empty hand-off texts are sent as empty values.
Value ConfirmorderVC::requestParams() const {
  return Value{{"pay_sn", pay_sn_},     {"user_id", core::SaveInfo::shareSaveInfo().userIdText()},
               {"cart_ids", cartIds_},  {"order_ids", orderIds_},
               {"goods_id", goodsIds_}, {"goods_num", goodsNum_}};
}

void ConfirmorderVC::sendRequestData() {
  // The lists stay as they are until an answer replaces them, so the table never shows rows
  // its lists no longer hold.
  core::Call(shared_from_this(), "app/goods/confirm", requestParams())
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([this](const Value& answer) {
        // A passing answer shows a toast before the screen is redrawn; whether an answer passes is
        // decided by the NonZero success test set on the call.
        screenparts::showToast("数据请求成功");
        showConfirmation(answer);
      })
      .onRefused([](const Value&) { screenparts::showToast("数据请求失败，请稍后再试"); })
      .send();
}

void ConfirmorderVC::showConfirmation(const Value& answer) {
  // The whole confirmation is replaced from the answer's "data" member before any view reads it,
  // so reloadData below sees the new sections and rows.
  confirmation_ = OrderConfirmation::fromData(sys::member(answer, "data"));
  if (headTabView_) {
    if (auto label = headTabView_->phoneNumLabel()) label->setText(confirmation_.receiverText());
    if (auto text = headTabView_->addressTextView()) text->setText(confirmation_.addressText());
  }
  if (auto money = bootmMoney()) money->setText(confirmation_.totalText());
  if (confirmTableView_) confirmTableView_->reloadData();
}

// The notification's contents are not read; the server is asked again, and its answer supplies the
// new receiver and address.
void ConfirmorderVC::receiveAddressCityNameAndPhoneNum(const sys::Notification&) { sendRequestData(); }

// Pushes ReceiveAddressVC with the tab bar hidden; nothing is pushed when this screen has no
// navigation controller.
void ConfirmorderVC::changeAddressBtnClick(ui::Control&) {
  auto address = std::make_shared<ReceiveAddressVC>();
  address->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(address, true);
}

void ConfirmorderVC::paryMoneyClick() { sys::log("银联支付"); }

// Only a success handler is attached here, and the order is posted with the same requestParams
// that the confirmation was fetched with.
void ConfirmorderVC::subMitClick(ui::Control&) {
  auto self = selfAs<ConfirmorderVC>();
  core::Call(self, "app/order/index", requestParams()).onSuccess(self, &ConfirmorderVC::showPlacedOrder).send();
}

// Reads the receiver and address from the header's labels as last shown, not from confirmation_,
// and hands them by key to OrderOverModel together with the total and the pay serial.
void ConfirmorderVC::showPlacedOrder(const Value& answer) {
  const std::optional<PlacedOrder> placed = placedOrderFrom(answer);
  if (!placed) {
    // Without a pay serial number there is nothing to pay: the order was not placed as far
    // as this screen can tell.
    const std::string msg = sys::memberText(answer, "msg");
    // The server's "msg" is shown when present; otherwise the generic failure text is shown.
    screenparts::showToast(msg.empty() ? "数据请求失败，请稍后再试" : msg);
    return;
  }
  auto model = std::make_shared<OrderOverModel>();
  std::string receiver, address;
  if (headTabView_) {
    if (auto label = headTabView_->phoneNumLabel()) receiver = label->text();
    if (auto text = headTabView_->addressTextView()) address = text->text();
  }
  model->setValuesForKeysWithDictionary(Value{{"order_goods_price_total", placed->order_goods_price_total},
                                              {"pay_sn", placed->pay_sn},
                                              {"userName_phone", receiver},
                                              {"user_address", address}});
  auto over = std::make_shared<OrderIsOverVC>();
  over->setOrderOverModel(model);
  if (auto nav = navigationController()) nav->pushViewController(over, true);
}

// Sections and rows come straight from confirmation_, so they change only when showConfirmation
// replaces it and reloads the table.
int ConfirmorderVC::numberOfSections(ui::TableView&) { return confirmation_.numberOfSections(); }

int ConfirmorderVC::numberOfRowsInSection(ui::TableView&, int section) { return confirmation_.numberOfRows(section); }

double ConfirmorderVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return ConfirmTableViewCell::kRowHeight; }

double ConfirmorderVC::heightForHeader(ui::TableView&, int) { return kSectionHeaderHeight; }

double ConfirmorderVC::heightForFooter(ui::TableView&, int) { return kSectionFooterHeight; }

// Each header is a new control: a 5-point grey strip across the top, the store image at (16, 18)
// in its own size, and the store name from x 45 to the right edge. A section without a store gets
// an empty name.
std::shared_ptr<ui::View> ConfirmorderVC::viewForHeader(ui::TableView&, int section) {
  const double w = ui::Screen::mainBounds().width();
  auto header = std::make_shared<ui::Control>(ui::Rect(0, 0, w, kSectionHeaderHeight));
  header->setBackgroundColor(ui::Color::white());

  auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, w, 5));
  strip->setBackgroundColor(screenparts::kPageGrey);
  header->addSubview(strip);

  const ui::Image shopImage = ui::Image::named("店铺");
  auto icon = std::make_shared<ui::ImageView>(shopImage);
  icon->setFrame(ui::Rect(16, 18, shopImage.size().width, shopImage.size().height));
  header->addSubview(icon);

  const AllGoodsOrders* store = confirmation_.store(section);
  auto name = screenparts::GHControl::createLabelWithFrame(ui::Rect(45, 11, w - 45, 30), 14,
                                                           store ? store->store_name() : std::string());
  name->setTextColor(screenparts::kCaptionText);
  header->addSubview(name);

  // Only the header built last is remembered, and weakly, so headView returns empty once the table
  // lets that header go.
  headView_ = header;
  return header;
}

// The footer's money and count labels are set only when the section has a store; otherwise they
// keep the texts they were loaded with.
std::shared_ptr<ui::View> ConfirmorderVC::viewForFooter(ui::TableView&, int section) {
  auto footer = SectionFooterView::loadFromNib();
  sys::logf("section:%ld", static_cast<long>(section));
  if (const AllGoodsOrders* store = confirmation_.store(section)) {
    if (auto money = footer->shopMoeny()) money->setText(storeMoneyText(*store));
    if (auto num = footer->shopNum()) num->setText(storeCountText(*store));
  }
  return footer;
}

std::shared_ptr<ui::TableViewCell> ConfirmorderVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
  // A reused cell is filled again; a new one comes from loadFromNib when none is free.
  auto cell = table.dequeueReusableCell<ConfirmTableViewCell>(ConfirmTableViewCell::kReuseIdentifier);
  if (!cell) cell = ConfirmTableViewCell::loadFromNib();
  const AllGoodsOrders* goods = confirmation_.goods(ip.section, ip.row);
  // An index with no goods returns the cell without setting any text.
  if (!goods) return cell;
  if (auto v = cell->shopName()) v->setText(goods->goods_name());
  // The count and the price get a prefix: a goods_num of "2" shows as "X2", and the price follows
  // the currency sign in the escape.
  if (auto v = cell->shopNum()) v->setText(std::string("X").append(goods->goods_num()));
  if (auto v = cell->shopMoney()) v->setText(std::string("\uFFE5").append(goods->goods_price()));
  // The goods image loads through the shared loader, with the named default image passed as its
  // placeholder.
  if (auto v = cell->shopImage()) ui::ImageLoader::shared().load(v, goods->goods_image(), "商品默认图");
  // The spec line comes from confirmation_'s specs for the same section and row.
  if (auto v = cell->shopKilogramp()) v->setText(specLine(confirmation_.specs(ip.section, ip.row)));
  return cell;
}

void ConfirmorderVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
  table.deselectRowAtIndexPath(ip, true);
}

}  // namespace shopping
