#pragma once
// Base of the signed-in user's own goods lists (favourites, footprints): a full-screen table of
// records loaded page by page, a tap opens the goods detail page.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ShopingDetailsVC.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screenparts/PagedList.h"
#include "screenparts/PagedRows.h"
#include "screenparts/RootVC.h"

namespace catalogue {

template <class Model>
class GoodsRecordListVC : public screenparts::RootVC, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  const std::vector<std::shared_ptr<Model>>& dataArray() const { return rows_.rows(); }
  int page() const { return rows_.list() ? rows_.list()->page() : 0; }
  const Value& postDic() const {
    static const Value empty = Value::object();
    return rows_.list() ? rows_.list()->params() : empty;
  }

  void addRefreshHeaderAndFooter() { rows_.list()->addRefreshHeaderAndFooter(); }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.rows().size()); }

  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override {
    ui::animate(0.3, [&] { table.deselectRowAtIndexPath(ip, true); });
    if (const Model* model = modelAt(ip.row)) ShopingDetailsVC::pushFrom(*this, model->goods_id());
  }

 protected:
  // What a passing answer of the first load and of a load-more does to the rows.
  virtual void handleLoad(const Value& answer) = 0;
  virtual screenparts::PagedList::More handleMore(const Value& answer) = 0;

  static std::string userId() { return core::SaveInfo::shareSaveInfo().userIdText(); }

  // A row's goods picture, with rounded corners; the default picture until it loads.
  static void showGoodsImage(const std::shared_ptr<ui::ImageView>& v, const std::string& url) {
    if (!v) return;
    ui::ImageLoader::shared().load(v, url, "商品默认图");
    v->layer().cornerRadius = 3;
    v->setClipsToBounds(true);
  }

  const Model* modelAt(int row) const { return rows_.at(row); }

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
    rows_.rows().clear();
    return table;
  }

  // The paged list on `path` over the answers' "data"."list"; a passing first load goes to
  // handleLoad, a load-more to handleMore.
  void createList(const std::string& path, Value params) {
    rows_.createList(std::weak_ptr<GoodsRecordListVC>(selfAs<GoodsRecordListVC>()), table_, path, std::move(params),
                     &GoodsRecordListVC::handleLoad, &GoodsRecordListVC::handleMore);
  }

  const std::shared_ptr<screenparts::PagedList>& list() const { return rows_.list(); }

  std::weak_ptr<ui::TableView> table_;
  screenparts::PagedRows<Model> rows_{"list", [](const Value& entry) { return Model::modelWithDic(entry); }};
};

}  // namespace catalogue
