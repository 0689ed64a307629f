#include "catalogue/CollectVC.h"

#include <algorithm>

#include "catalogue/CollectionCell.h"
#include "platform/ui/ImageLoader.h"
#include "catalogue/ShopingDetailsVC.h"
#include "core/net/Call.h"
#include "core/net/RequestCenter.h"
#include "core/signin/SaveInfo.h"
#include "core/ui/GHControl.h"
#include "core/ui/Toast.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace catalogue {

namespace {

const Value& listOf(const Value& answer) {
  static const Value empty = Value::array();
  const Value& list = sys::member(sys::member(answer, "data"), "list");
  return list.is_array() ? list : empty;
}

}  // namespace

const Value& CollectVC::postDic() const {
  static const Value empty = Value::object();
  return list_ ? list_->params() : empty;
}

void CollectVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("我的收藏");
  const double w = ui::Screen::mainBounds().width();
  const double h = ui::Screen::mainBounds().height();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());

  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, w, h));
  table->setOutletName("collectTableView");
  table->setRowHeight(CollectionCell::kRowHeight);
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  root->addSubview(table);
  collectTableView_ = table;

  dataArray_.clear();
  core::GHControl::setExtraCellLineHidden(*table);
  tip_.createTipView(*root);

  label_ = core::GHControl::createLabelWithFrame(ui::Rect(30, h / 2 - 20, w - 60, 40), 15,
                                                 "暂时还没有收藏哦、赶紧去逛逛");
  label_->setOutletName("label");
  label_->setTextColor(ui::Color::fromRGB255(99, 100, 101));
  label_->setTextAlignment(ui::TextAlignment::Center);
  label_->setHidden(true);
  root->addSubview(label_);

  const std::string userId = sys::textValue(core::SaveInfo::shareSaveInfo().user_id());
  requestCenter_ = &core::RequestCenter::shareRequestCenter();
  std::weak_ptr<CollectVC> weak = selfAs<CollectVC>();
  list_ = std::make_shared<core::PagedList>(weak, collectTableView_, "app/User/my_ollection",
                                            Value{{"user_id", userId}, {"fav_type", "goods"}});
  list_->setOnLoad([weak](const Value& answer) {
    if (auto self = weak.lock()) self->handleLoad(answer);
  });
  list_->setOnMore([weak](const Value& answer) {
    auto self = weak.lock();
    return self ? self->handleMore(answer) : core::PagedList::More::Idle;
  });
  addRefreshHeaderAndFooter();
  list_->beginRefresh();
}

void CollectVC::addRefreshHeaderAndFooter() { list_->addRefreshHeaderAndFooter(); }

void CollectVC::handleLoad(const Value& answer) {
  list_->setPage(static_cast<int>(sys::intValue(sys::member(sys::member(answer, "data"), "page"))));
  const Value& list = listOf(answer);
  dataArray_.clear();
  dataArray_.reserve(list.size());
  for (const Value& entry : list) dataArray_.push_back(MyCollectModel::modelWithDic(entry));
  if (auto table = collectTableView()) table->reloadData();
  if (!dataArray_.empty()) {
    list_->setPage(2);
    label_->setHidden(true);
  } else {
    label_->setHidden(false);
  }
}

core::PagedList::More CollectVC::handleMore(const Value& answer) {
  if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return core::PagedList::More::Idle;
  const Value& list = listOf(answer);
  if (list.empty()) return core::PagedList::More::NoMoreData;
  const int oldCount = static_cast<int>(dataArray_.size());
  std::vector<ui::IndexPath> paths;
  paths.reserve(list.size());
  for (const Value& entry : list) {
    auto model = std::make_shared<MyCollectModel>();
    model->initWithDic(entry);
    dataArray_.push_back(std::move(model));
    paths.push_back(ui::IndexPath{0, oldCount + static_cast<int>(paths.size())});
  }
  if (auto table = collectTableView()) table->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Automatic);
  return core::PagedList::More::Appended;
}

void CollectVC::sendDellectRequestData(const ui::IndexPath& ip) {
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return;
  const std::string goodsId = dataArray_[static_cast<size_t>(ip.row)]->goods_id();
  const std::string userId = sys::textValue(core::SaveInfo::shareSaveInfo().user_id());
  std::weak_ptr<CollectVC> weak = selfAs<CollectVC>();
  core::Call(shared_from_this(), "app/User/del_ollection",
             Value{{"ids", goodsId}, {"user_id", userId}, {"type", "goods"}})
      .onSuccess([weak, goodsId](const Value&) {
        core::showToast("删除数据成功");
        if (auto self = weak.lock()) self->removeFavourite(goodsId);
      })
      .onRefused([](const Value&) { core::showToast("删除数据失败，请稍后再试"); })
      .send();
}

void CollectVC::removeFavourite(const std::string& goodsId) {
  // By goods id: rows may have been reloaded or moved while the delete was in flight.
  auto it = std::find_if(dataArray_.begin(), dataArray_.end(),
                         [&](const std::shared_ptr<MyCollectModel>& m) { return m->goods_id() == goodsId; });
  if (it != dataArray_.end()) dataArray_.erase(it);
  if (auto table = collectTableView()) table->reloadData();
}

void CollectVC::addButtonClick(ui::Control& sender) { addShopGoodsRequestData(sender.tag()); }

void CollectVC::addShopGoodsRequestData(int row) {
  if (row < 0 || row >= static_cast<int>(dataArray_.size())) return;
  const std::string goodsId = dataArray_[static_cast<size_t>(row)]->goods_id();
  std::weak_ptr<CollectVC> weak = selfAs<CollectVC>();
  core::Call(shared_from_this(), "app/cart/add", Value{{"goods_id", goodsId}, {"goods_num", "1"}})
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([weak](const Value&) {
        if (auto self = weak.lock()) self->tip_.show();
      })
      .onRefused([](const Value&) { core::showToast("添加失败，请稍后再试"); })
      .send();
}

int CollectVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

double CollectVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return CollectionCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> CollectVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCell<CollectionCell>(CollectionCell::kReuseIdentifier);
  if (!cell) cell = std::make_shared<CollectionCell>();
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return cell;
  const MyCollectModel& model = *dataArray_[static_cast<size_t>(ip.row)];
  if (auto v = cell->contentsLabel()) v->setText(model.goods_name());
  if (auto v = cell->moneyLabel()) v->setText("\uFFE5" + model.goods_price());
  if (auto v = cell->salesLabel()) v->setText("销售" + model.goods_salenum());
  if (auto v = cell->productImageView()) {
    ui::ImageLoader::shared().load(v, model.goods_image(), "商品默认图");
    v->layer().cornerRadius = 3;
    v->setClipsToBounds(true);
  }
  if (auto add = cell->addButton()) {
    add->setTag(ip.row);
    std::weak_ptr<CollectVC> weak = selfAs<CollectVC>();
    add->addTarget(this, "addButtonClick:", [weak](ui::Control& sender) {
      if (auto self = weak.lock()) self->addButtonClick(sender);
    }, ui::ControlEvent::TouchUpInside);
  }
  return cell;
}

void CollectVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return;
  auto detail = std::make_shared<ShopingDetailsVC>();
  detail->setGoods_commonid(dataArray_[static_cast<size_t>(ip.row)]->goods_id());
  detail->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void CollectVC::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& ip) {
  if (style == ui::TableViewCellEditingStyle::Delete) sendDellectRequestData(ip);
}

}  // namespace catalogue
