#pragma once
// Base of the signed-in user's own goods lists (favourites, footprints): a full-screen table of
// records loaded page by page, a tap opens the goods detail page.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ShopingDetailsVC.h"
#include "core/net/Call.h"
#include "core/net/RequestCenter.h"
#include "core/signin/SaveInfo.h"
#include "core/ui/PagedList.h"
#include "core/ui/RootVC.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace catalogue {

template <class Model>
class GoodsRecordListVC : public core::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  const std::vector<std::shared_ptr<Model>>& dataArray() const { return dataArray_; }
  int page() const { return list_ ? list_->page() : 0; }
  const Value& postDic() const {
    static const Value empty = Value::object();
    return list_ ? list_->params() : empty;
  }

  void addRefreshHeaderAndFooter() { list_->addRefreshHeaderAndFooter(); }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataArray_.size()); }

  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override {
    ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
    const Model* model = modelAt(ip.row);
    if (!model) return;
    auto detail = std::make_shared<ShopingDetailsVC>();
    detail->setGoods_commonid(model->goods_id());
    detail->setHidesBottomBarWhenPushed(true);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
  }

 protected:
  // What a passing answer of the first load and of a load-more does to the rows.
  virtual void handleLoad(const Value& answer) = 0;
  virtual core::PagedList::More handleMore(const Value& answer) = 0;

  static const Value& listOf(const Value& answer) {
    static const Value empty = Value::array();
    const Value& list = sys::member(sys::member(answer, "data"), "list");
    return list.is_array() ? list : empty;
  }
  static std::string userId() { return sys::textValue(core::SaveInfo::shareSaveInfo().user_id()); }

  // A row's goods picture, with rounded corners; the default picture until it loads.
  static void showGoodsImage(const std::shared_ptr<ui::ImageView>& v, const std::string& url) {
    if (!v) return;
    ui::ImageLoader::shared().load(v, url, "商品默认图");
    v->layer().cornerRadius = 3;
    v->setClipsToBounds(true);
  }

  const Model* modelAt(int row) const {
    if (row < 0 || row >= static_cast<int>(dataArray_.size())) return nullptr;
    return dataArray_[static_cast<size_t>(row)].get();
  }

  // A white root with a full-screen table named `outlet`, this screen its data source and delegate.
  std::shared_ptr<ui::TableView> createTable(const std::string& outlet, double rowHeight) {
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    const ui::Rect bounds = ui::Screen::mainBounds();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds.width(), bounds.height()));
    table->setOutletName(outlet);
    table->setRowHeight(rowHeight);
    table->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared_from_this(), this));
    table->setDelegate(std::shared_ptr<ui::TableViewDelegate>(shared_from_this(), this));
    root->addSubview(table);
    table_ = table;
    dataArray_.clear();
    return table;
  }

  // The paged list on `path`; a passing first load goes to handleLoad, a load-more to handleMore.
  void createList(const std::string& path, Value params) {
    requestCenter_ = &core::RequestCenter::shareRequestCenter();
    std::weak_ptr<GoodsRecordListVC> weak = selfAs<GoodsRecordListVC>();
    list_ = std::make_shared<core::PagedList>(weak, table_, path, std::move(params));
    list_->setOnLoad([weak](const Value& answer) {
      if (auto self = weak.lock()) self->handleLoad(answer);
    });
    list_->setOnMore([weak](const Value& answer) {
      auto self = weak.lock();
      return self ? self->handleMore(answer) : core::PagedList::More::Idle;
    });
  }

  // Replaces the rows with the answer's list.
  void replaceRows(const Value& answer) {
    const Value& list = listOf(answer);
    dataArray_.clear();
    dataArray_.reserve(list.size());
    for (const Value& entry : list) dataArray_.push_back(Model::modelWithDic(entry));
  }

  // Appends a passing load-more answer's list to the rows and the table.
  core::PagedList::More appendRows(const Value& answer) {
    if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return core::PagedList::More::Idle;
    const Value& list = listOf(answer);
    if (list.empty()) return core::PagedList::More::NoMoreData;
    const int oldCount = static_cast<int>(dataArray_.size());
    std::vector<ui::IndexPath> paths;
    paths.reserve(list.size());
    for (const Value& entry : list) {
      auto model = std::make_shared<Model>();
      model->initWithDic(entry);
      dataArray_.push_back(std::move(model));
      paths.push_back(ui::IndexPath{0, oldCount + static_cast<int>(paths.size())});
    }
    if (auto table = table_.lock()) table->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Automatic);
    return core::PagedList::More::Appended;
  }

  std::weak_ptr<ui::TableView> table_;
  std::vector<std::shared_ptr<Model>> dataArray_;
  core::RequestCenter* requestCenter_ = nullptr;
  std::shared_ptr<core::PagedList> list_;
};

}  // namespace catalogue
