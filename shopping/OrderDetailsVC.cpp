/*
 * Shows one order's detail, asked for by pay serial number, in a plain table. The address model
 * feeds the section header, the goods list feeds the rows, and the order model feeds the footer.
 * viewDidLoad builds the table, resets the models and the goods list, and sends the request to
 * "app/User/my_order_details". A passing answer goes to fill, which parses all three and reloads
 * the table, while the table callbacks read that shared state. order_id must be set before the
 * view loads, since the request goes out from viewDidLoad.
 */
#include "shopping/OrderDetailsVC.h"

#include "logic/catalogue/GoodsModel.h"
#include "logic/core/net/Call.h"
#include "logic/core/paging/AnswerList.h"
#include "logic/shopping/AddressModel.h"
#include "logic/shopping/OrderModel.h"
#include "platform/ui/Screen.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "shopping/OrderDetailViews.h"

namespace shopping {

// The models exist from construction, so addressModel() and orderModel() can be dereferenced even
// before any answer arrives.
OrderDetailsVC::OrderDetailsVC()
    : addressModel_(std::make_unique<AddressModel>()), orderModel_(std::make_unique<OrderModel>()) {}

OrderDetailsVC::~OrderDetailsVC() = default;

void OrderDetailsVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("订单详情");
  const ui::Rect bounds = ui::Screen::mainBounds();
  auto root = view();
  root->setBackgroundColor(screenparts::kPageGrey);
  auto table =
      screenparts::addPart<ui::TableView>(*root, table_, "orderDetalsTableView",
                                          ui::Rect(0, 0, bounds.width(), bounds.height()), ui::TableViewStyle::Plain);
  // This is the shared_ptr aliasing constructor: it shares the controller's ownership but points
  // at the data-source base. shared_from_this throws std::bad_weak_ptr unless the controller is
  // already owned by a shared_ptr.
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  table->setAllowsSelection(false);
  // Fresh models and an emptied goods list make each load start from blank rather than adding onto
  // earlier content.
  addressModel_ = std::make_unique<AddressModel>();
  orderModel_ = std::make_unique<OrderModel>();
  goods_Mutlist_.clear();
  loadOrderData();
}

void OrderDetailsVC::loadOrderData() {
  // The id set through setOrder_id is sent as "pay_sn". An empty id is sent as is.
  core::Call(shared_from_this(), "app/User/my_order_details", Value{{"pay_sn", order_id_}})
      .onSuccess([this](const Value& answer) {
        // The answer's message is toasted before the success test, so failing answers show it too.
        core::toastMsg(answer);
        // A failing answer stops here, leaving the table with no rows and empty header and footer
        // texts.
        if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return;
        fill(sys::member(answer, "data"));
      })
      .send();
}

void OrderDetailsVC::fill(const Value& data) {
  // The address comes from the "address_info" member. The order model reads the whole data object.
  addressModel_->setValuesForKeysWithDictionary(sys::member(data, "address_info"));
  orderModel_->setValuesForKeysWithDictionary(data);
  const auto makeGoods = [](const Value& g) {
    auto model = std::make_shared<catalogue::GoodsModel>();
    model->setValuesForKeysWithDictionary(g);
    return model;
  };
  // Goods from every entry of "order" are appended in order, so two orders with 2 and 1 goods give
  // 3 rows. Non-array values are skipped. fill only appends; only viewDidLoad clears the list.
  const Value& orders = sys::member(data, "order");
  if (orders.is_array()) {
    for (const Value& order : orders) {
      const Value& goods = sys::member(order, "goods");
      if (goods.is_array()) core::appendModels(goods_Mutlist_, goods, makeGoods);
    }
  }
  // Reloading asks the table to call the row, header and footer callbacks again with the new
  // models.
  if (auto table = table_.lock()) table->reloadData();
}

std::shared_ptr<ui::TableViewCell> OrderDetailsVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCell<OrderDetailCell>(OrderDetailCell::kReuseIdentifier);
  if (!cell) cell = std::make_shared<OrderDetailCell>();
  // A row outside the list gets the dequeued or new cell without new content.
  if (ip.row >= 0 && ip.row < static_cast<int>(goods_Mutlist_.size())) {
    cell->configViewGoodsModel(*goods_Mutlist_[static_cast<size_t>(ip.row)]);
  }
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

// Each height repeats the constant that the matching view's constructor uses for its frame.
double OrderDetailsVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return OrderDetailCell::kRowHeight; }
double OrderDetailsVC::heightForHeader(ui::TableView&, int) { return OrderDetailHeaderView::kHeight; }
double OrderDetailsVC::heightForFooter(ui::TableView&, int) { return OrderTabViewFootView::kHeight; }

// A new header is built for each call and filled from the current address model. Before the answer
// arrives both name pairs are empty, so pairText leaves both texts blank.
std::shared_ptr<ui::View> OrderDetailsVC::viewForHeader(ui::TableView&, int) {
  auto head = std::make_shared<OrderDetailHeaderView>();
  head->setOutletName("OrderDetailHeaderView");
  head->configWithOrderModel(*addressModel_);
  return head;
}

// Built the same way from the order model. With no total yet, the amount rows stay blank.
std::shared_ptr<ui::View> OrderDetailsVC::viewForFooter(ui::TableView&, int) {
  auto foot = std::make_shared<OrderTabViewFootView>();
  foot->setOutletName("OrderTabViewFootView");
  foot->configWithOrderModel(*orderModel_);
  return foot;
}

void DetailOrderVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("订单详情");
  // The scroll view covers the main screen bounds.
  screenparts::addPart<ui::ScrollView>(*view(), detailScrollView_, "detailScrollView", ui::Screen::mainBounds());
}

}  // namespace shopping
