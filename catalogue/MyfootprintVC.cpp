#include "catalogue/MyfootprintVC.h"

#include "catalogue/FootPointCell.h"
#include "platform/ui/ImageLoader.h"
#include "catalogue/ShopingDetailsVC.h"
#include "core/net/Call.h"
#include "core/net/RequestCenter.h"
#include "core/signin/SaveInfo.h"
#include "core/ui/GHControl.h"
#include "core/ui/Toast.h"
#include "platform/foundation/Log.h"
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

const Value& MyfootprintVC::postDic() const {
  static const Value empty = Value::object();
  return list_ ? list_->params() : empty;
}

void MyfootprintVC::viewDidLoad() {
  RootVC::viewDidLoad();
  setTitle("我的足迹");
  const double w = ui::Screen::mainBounds().width();
  const double h = ui::Screen::mainBounds().height();
  auto root = view();
  root->setBackgroundColor(ui::Color::white());

  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, w, h));
  table->setOutletName("myFooterTableView");
  table->setRowHeight(FootPointCell::kRowHeight);
  table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
  table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
  root->addSubview(table);
  myFooterTableView_ = table;

  dataArray_.clear();
  const std::string userId = sys::textValue(core::SaveInfo::shareSaveInfo().user_id());
  requestCenter_ = &core::RequestCenter::shareRequestCenter();
  std::weak_ptr<MyfootprintVC> weak = selfAs<MyfootprintVC>();
  list_ = std::make_shared<core::PagedList>(weak, myFooterTableView_, "app/User/my_footprint",
                                            Value{{"user_id", userId}});
  list_->setOnLoad([weak](const Value& answer) {
    if (auto self = weak.lock()) self->handleLoad(answer);
  });
  list_->setOnMore([weak](const Value& answer) {
    auto self = weak.lock();
    return self ? self->handleMore(answer) : core::PagedList::More::Idle;
  });
  addRefreshHeaderAndFooter();
  list_->beginRefresh();
  core::GHControl::setExtraCellLineHidden(*table);
}

void MyfootprintVC::addRefreshHeaderAndFooter() { list_->addRefreshHeaderAndFooter(); }

void MyfootprintVC::handleLoad(const Value& answer) {
  dataArray_.clear();
  list_->setPage(static_cast<int>(sys::intValue(sys::member(sys::member(answer, "data"), "page"))));
  const Value& list = listOf(answer);
  dataArray_.reserve(list.size());
  for (const Value& entry : list) dataArray_.push_back(MyFooterModel::modelWithDic(entry));
  if (!dataArray_.empty()) list_->setPage(2);
  isHiddenEmptyButton();
  if (auto table = myFooterTableView()) table->reloadData();
  if (list.empty()) core::showToast("暂时无数据");
}

core::PagedList::More MyfootprintVC::handleMore(const Value& answer) {
  // Only an answer that passed its code test reaches here, so a "Hacker!" answer has already
  // had its rule applied instead of ending in no-more-data.
  const long long amount = sys::intValue(sys::member(sys::member(answer, "data"), "pageamount"));
  if (list_->page() > amount) return core::PagedList::More::NoMoreData;
  if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return core::PagedList::More::Idle;
  const Value& list = listOf(answer);
  if (list.empty()) return core::PagedList::More::NoMoreData;
  const int oldCount = static_cast<int>(dataArray_.size());
  std::vector<ui::IndexPath> paths;
  paths.reserve(list.size());
  for (const Value& entry : list) {
    auto model = std::make_shared<MyFooterModel>();
    model->initWithDic(entry);
    dataArray_.push_back(std::move(model));
    paths.push_back(ui::IndexPath{0, oldCount + static_cast<int>(paths.size())});
  }
  if (auto table = myFooterTableView()) table->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Automatic);
  return core::PagedList::More::Appended;
}

void MyfootprintVC::isHiddenEmptyButton() {
  if (dataArray_.empty()) return;
  std::weak_ptr<MyfootprintVC> weak = selfAs<MyfootprintVC>();
  auto button = core::GHControl::createButtonWithFrame(
      ui::Rect(0, 0, 50, 30), "", this, "rightNavBtnClick",
      [weak](ui::Control&) {
        if (auto self = weak.lock()) self->rightNavBtnClick();
      },
      "清空");
  button->setOutletName("emptyButton");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void MyfootprintVC::rightNavBtnClick() {
  sys::log("clear footprints");
  sendDelleteRequestData();
}

void MyfootprintVC::sendDelleteRequestData() {
  const std::string userId = sys::textValue(core::SaveInfo::shareSaveInfo().user_id());
  std::weak_ptr<MyfootprintVC> weak = selfAs<MyfootprintVC>();
  core::Call(shared_from_this(), "app/User/del_footprint", Value{{"user_id", userId}})
      .test(core::SuccessTest::NonZero)
      .hackerRule(false)
      .onSuccess([weak](const Value&) {
        core::showToast("清空数据成功");
        auto self = weak.lock();
        if (!self) return;
        self->dataArray_.clear();
        self->isHiddenEmptyButton();
        if (auto table = self->myFooterTableView()) table->reloadData();
      })
      .onRefused([](const Value&) { core::showToast("数据清空失败，请稍后再试"); })
      .send();
}

void MyfootprintVC::addButtonClick(ui::Control& sender) { sys::logf("%d", sender.tag()); }

int MyfootprintVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

double MyfootprintVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return FootPointCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> MyfootprintVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCell<FootPointCell>(FootPointCell::kReuseIdentifier);
  if (!cell) cell = std::make_shared<FootPointCell>();
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return cell;
  const MyFooterModel& model = *dataArray_[static_cast<size_t>(ip.row)];
  if (auto v = cell->contentsLabel()) v->setText(model.goods_name());
  if (auto v = cell->moneyLabel()) v->setText("\uFFE5" + model.goods_price());
  if (auto v = cell->productImageView()) {
    ui::ImageLoader::shared().load(v, model.goods_image(), "商品默认图");
    v->layer().cornerRadius = 3;
    v->setClipsToBounds(true);
  }
  return cell;
}

void MyfootprintVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
  if (ip.row < 0 || ip.row >= static_cast<int>(dataArray_.size())) return;
  auto detail = std::make_shared<ShopingDetailsVC>();
  detail->setGoods_commonid(dataArray_[static_cast<size_t>(ip.row)]->goods_id());
  detail->setHidesBottomBarWhenPushed(true);
  if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

}  // namespace catalogue
