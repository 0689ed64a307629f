/*
 * Runs the goods list and search results screen. pushFrom creates the screen and pushes it.
 * viewDidLoad builds the search bar, ordering bar and table, then creates paged rows on
 * "app/goods/more" from the request parameters. Ordering taps and searches change the list's
 * parameters in place and begin a refresh, so the next request carries the new ordering or text.
 * handleLoad replaces the rows and sets the next page to 2; handleMore appends rows. The
 * navigation bar is hidden while the screen is showing and restored when it leaves.
 */
#include "catalogue/CompositeVC.h"

#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

#include "catalogue/CompositeCell.h"
#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"
#include "screenparts/Toast.h"

namespace catalogue {

// An empty class id or name leaves its field empty, so viewDidLoad leaves that parameter out.
void CompositeVC::pushFrom(ui::ViewController& from, const std::string& gcId, const std::string& goodsName) {
  auto vc = std::make_shared<CompositeVC>();
  if (!gcId.empty()) vc->setGc_id(gcId);
  if (!goodsName.empty()) vc->setGoods_name(goodsName);
  vc->setHidesBottomBarWhenPushed(true);
  if (auto nav = from.navigationController()) nav->pushViewController(vc, true);
}

const Value& CompositeVC::postDic() const {
  // Before the list exists, a shared empty object is returned instead.
  static const Value empty = Value::object();
  return goods_.list() ? goods_.list()->params() : empty;
}

void CompositeVC::viewDidLoad() {
  ViewController::viewDidLoad();
  buildLayout();

  pageSize_ = kPageSize;
  createTipView();
  if (!goods_name_.empty()) {
    if (auto field = searchTextField()) field->setText(goods_name_);
  }

  Value params = Value::object();
  // Page values go as text, so the first request sends "1" and "20".
  params["page"] = "1";
  params["page_num"] = std::to_string(pageSize_);
  // Only non-empty filters are sent, and a name and a class may both be sent.
  if (!goods_name_.empty()) params["goods_name"] = goods_name_;
  if (!gc_id_.empty()) params["gc_id"] = gc_id_;

  // The goods of an answer are at "data"."goods_list".
  goods_ = screenparts::PagedRows<GoodsModel>("goods_list", [](const Value& entry) {
    auto model = std::make_shared<GoodsModel>();
    model->setValuesForKeysWithDictionary(entry);
    return model;
  });
  // The list gets a weak reference to this screen, the table, and the two answer handlers.
  auto& list = goods_.createList(std::weak_ptr<CompositeVC>(selfAs<CompositeVC>()), compositeTab_, "app/goods/more",
                                 std::move(params), &CompositeVC::handleLoad, &CompositeVC::handleMore);
  list.setPage(1);
  list.addRefreshHeaderAndFooter();
  list.beginRefresh();

  // The extra cell lines are hidden only after the list has been attached to the table.
  if (auto table = compositeTab()) screenparts::GHControl::setExtraCellLineHidden(*table);
}

void CompositeVC::buildLayout() {
  const double w = ui::Screen::mainBounds().width();
  const double h = ui::Screen::mainBounds().height();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());
  auto self = selfAs<CompositeVC>();

  // Search bar with its own back button (the navigation bar is hidden here).
  auto back = std::make_shared<ui::Button>(ui::Rect(10, 27, 20, 20), ui::ButtonType::Custom);
  back->setOutletName("backButton");
  back->setBackgroundImage(ui::Image::named("返回"));
  screenparts::onTap(*back, self, "leftNavBarClick:", &CompositeVC::leftNavBarClick);
  root->addSubview(back);

  auto field = std::make_shared<ui::TextField>(ui::Rect(40, 22, w - 100, 30));
  field->setOutletName("searchTextField");
  field->setPlaceholder("请输入商品名称");
  field->setFont(ui::Font::systemFont(14));
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  // The aliasing constructor makes this pointer share the screen's ownership while pointing at its
  // delegate base. The table's data source and delegate below are set the same way.
  field->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(shared_from_this(), this));
  root->addSubview(field);
  searchTextField_ = field;

  auto search = std::make_shared<ui::Button>(ui::Rect(w - 55, 22, 45, 30), ui::ButtonType::Custom);
  search->setTitle("搜索");
  search->setTitleColor(ui::Color::black());
  screenparts::onTap(*search, self, "searchClick:", &CompositeVC::searchClick);
  root->addSubview(search);

  // Ordering bar: composite, sales, price with its direction mark.
  const double third = w / 3;
  const double barY = 60;
  screenparts::addLabel(*root, allLabel_, "allLabel", {0, barY, third, 36},
                        {.color = ui::Color::orange(), .alignment = ui::TextAlignment::Center})
      ->setText("综合");
  screenparts::addLabel(*root, salesLabel_, "salesLabel", {third, barY, third, 36},
                        {.color = ui::Color::black(), .alignment = ui::TextAlignment::Center})
      ->setText("销量");

  auto price = std::make_shared<ui::Label>(ui::Rect(2 * third, barY, third - 24, 36));
  price->setText("价格");
  price->setTextAlignment(ui::TextAlignment::Right);
  price->setTextColor(ui::Color::black());
  root->addSubview(price);

  screenparts::addPart<ui::ImageView>(*root, priceImageView_, "priceImageView", ui::Rect(w - 22, barY + 11, 10, 14))
      ->setImage(ui::Image::named("筛选.png"));

  const std::pair<const char*, void (CompositeVC::*)(ui::Control&)> orderings[] = {
      {"orderByZonghe:", &CompositeVC::orderByZonghe},
      {"orderByxiaoliang:", &CompositeVC::orderByxiaoliang},
      {"orderByPrice:", &CompositeVC::orderByPrice},
  };
  // One clear button covers each third of the bar, in the same order as orderings: composite, then
  // sales, then price.
  for (int i = 0; i < 3; ++i) {
    auto tapArea = std::make_shared<ui::Button>(ui::Rect(i * third, barY, third, 36), ui::ButtonType::Custom);
    screenparts::onTap(*tapArea, self, orderings[i].first, orderings[i].second);
    root->addSubview(tapArea);
  }

  auto table = std::make_shared<ui::TableView>(ui::Rect(0, barY + 36, w, h - barY - 36));
  table->setOutletName("compositeTab");
  table->setRowHeight(CompositeCell::kRowHeight);
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  root->addSubview(table);
  compositeTab_ = table;
}

void CompositeVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The bar is hidden without animation because this screen draws its own back button.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void CompositeVC::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The bar is shown again for the screen underneath.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void CompositeVC::createTipView() { tip_.createTipView(*view()); }

void CompositeVC::handleLoad(const Value& answer) {
  goods_.replace(answer);
  // The page is still set to 2 after an empty result.
  if (goods_.rows().empty()) screenparts::showToast("搜索到0个相关商品");
  goods_.list()->setPage(2);
  if (auto table = compositeTab()) table->reloadData();
}

screenparts::PagedList::More CompositeVC::handleMore(const Value& answer) {
  // The load-more also wants "code" as a number ("1", not the text "1").
  screenparts::PagedList::More more = goods_.append(answer);
  // This toast appears only when the list reports that no more data remains.
  if (more == screenparts::PagedList::More::NoMoreData) screenparts::showToast("没有更多商品");
  return more;
}

void CompositeVC::orderByZonghe(ui::Control&) { changePostValue(GoodsOrder::Composite); }

void CompositeVC::orderByxiaoliang(ui::Control&) { changePostValue(GoodsOrder::Sales); }

void CompositeVC::orderByPrice(ui::Control&) { changePostValue(GoodsOrder::Price); }

void CompositeVC::changePostValue(GoodsOrder order) {
  // choose writes the ordering into the list's parameters, and highlights then colours each label.
  ordering_.choose(order, goods_.list()->params());
  const auto colour = [this](GoodsOrder label) {
    return ordering_.highlights(label) ? ui::Color::orange() : ui::Color::black();
  };
  if (auto all = allLabel()) all->setTextColor(colour(GoodsOrder::Composite));
  if (auto sales = salesLabel()) sales->setTextColor(colour(GoodsOrder::Sales));
  // Only a price tap changes the direction mark, using the direction held by ordering_.
  if (order == GoodsOrder::Price) {
    if (auto mark = priceImageView())
      mark->setImage(ui::Image::named(GoodsOrdering::priceMarkImage(ordering_.priceDescending())));
  }
  // The refresh reloads with the changed parameters.
  goods_.list()->beginRefresh();
}

void CompositeVC::searchClick(ui::Control&) {
  auto field = searchTextField();
  // A missing field counts as empty text.
  const std::string text = field ? field->text() : std::string();
  if (text.empty()) {
    screenparts::showToast("请您输入关键字");
    return;
  }
  field->resignFirstResponder();
  Value& params = goods_.list()->params();
  // A search drops the class filter and replaces any earlier name.
  params.erase("gc_id");
  params["goods_name"] = text;
  goods_.list()->beginRefresh();
}

void CompositeVC::leftNavBarClick(ui::Control&) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void CompositeVC::addBtnClick(ui::Control& sender) {
  const int row = sender.tag();
  // A row with no model does nothing.
  const GoodsModel* model = goods_.at(row);
  if (!model) return;
  tip_.addToCart(shared_from_this(), model->goods_id());
}

int CompositeVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(goods_.rows().size()); }

double CompositeVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return CompositeCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> CompositeVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCell<CompositeCell>(CompositeCell::kReuseIdentifier);
  // A new cell is made only when none can be reused.
  if (!cell) cell = CompositeCell::loadFromNib();
  if (const GoodsModel* model = goods_.at(ip.row)) {
    cell->configWithGoodsModel(*model);
  }
  // The tag is set even for a row without a model.
  if (auto add = cell->addShopingCar()) {
    add->setTag(ip.row);
    screenparts::onTap(*add, selfAs<CompositeVC>(), "addBtnClick:", &CompositeVC::addBtnClick);
  }
  return cell;
}

void CompositeVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  // The deselection runs inside a 0.3-second animation block.
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
  if (const GoodsModel* model = goods_.at(ip.row)) ShopingDetailsVC::pushFrom(*this, model->goods_id());
}

bool CompositeVC::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

}  // namespace catalogue
