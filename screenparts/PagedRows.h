#pragma once
// The rows of a paged table, written once: the models read from each answer's list, the paged
// list that loads them (screenparts::PagedList) wired to the screen, the rows replaced on a load and
// appended and inserted into the table on a load-more.
//
//   rows_ = screenparts::PagedRows<GoodsModel>("goods_list", [](const Value& e) { ... });
//   rows_.createList(selfAs<CompositeVC>(), table, "app/goods/more", params,
//                    &CompositeVC::handleLoad, &CompositeVC::handleMore);
//   void CompositeVC::handleLoad(const Value& a) { rows_.replace(a); ...; table->reloadData(); }
//   More CompositeVC::handleMore(const Value& a) { return rows_.append(a); }
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logic/core/net/Call.h"
#include "logic/core/paging/AnswerList.h"
#include "platform/ui/TableView.h"
#include "screenparts/PagedList.h"

namespace screenparts {

template <class Model>
class PagedRows {
 public:
  using Rows = std::vector<std::shared_ptr<Model>>;
  using Make = std::function<std::shared_ptr<Model>(const Value& entry)>;

  PagedRows() = default;
  // Rows read from the answers' "data".<listKey>, each made by `make`.
  PagedRows(std::string listKey, Make make) : listKey_(std::move(listKey)), make_(std::move(make)) {}

  // The paged list on `path` for `table`. While the screen lives, a passing load goes to its
  // `onLoad` and a passing load-more to its `onMore`.
  template <class Screen>
  PagedList& createList(std::weak_ptr<Screen> screen, std::weak_ptr<ui::TableView> table, std::string path,
                        Value params, void (Screen::*onLoad)(const Value&),
                        PagedList::More (Screen::*onMore)(const Value&)) {
    table_ = table;
    rows_.clear();
    list_ = std::make_shared<PagedList>(screen, table, std::move(path), std::move(params));
    list_->setHandlers(screen, onLoad, onMore);
    return *list_;
  }

  const std::shared_ptr<PagedList>& list() const { return list_; }
  const Rows& rows() const { return rows_; }
  Rows& rows() { return rows_; }
  // The model of a row; null outside the rows.
  const Model* at(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<size_t>(row)].get();
  }

  // Replaces the rows with the answer's list (the table is the screen's to reload).
  void replace(const Value& answer) {
    rows_.clear();
    core::appendModels(rows_, core::answerList(answer, listKey_), make_);
  }

  // A load-more answer whose "code" is the number 1 appends its list to the rows and inserts them
  // into the table (Appended); an empty list ends the paging (NoMoreData); any other code
  // changes nothing (Idle).
  PagedList::More append(const Value& answer) {
    if (!core::passesSuccessTest(answer, core::SuccessTest::Text)) return PagedList::More::Idle;
    const Value& list = core::answerList(answer, listKey_);
    if (list.empty()) return PagedList::More::NoMoreData;
    const int oldCount = static_cast<int>(rows_.size());
    core::appendModels(rows_, list, make_);
    std::vector<ui::IndexPath> paths;
    paths.reserve(list.size());
    for (int row = oldCount; row < static_cast<int>(rows_.size()); ++row) paths.push_back(ui::IndexPath{0, row});
    if (auto table = table_.lock()) table->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Automatic);
    return PagedList::More::Appended;
  }

 private:
  std::string listKey_;
  Make make_;
  Rows rows_;
  std::weak_ptr<ui::TableView> table_;
  std::shared_ptr<PagedList> list_;
};

}  // namespace screenparts
