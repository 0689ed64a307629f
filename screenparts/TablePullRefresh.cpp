/*
 * Thin helpers that install pull-to-refresh header and footer controls on a scroll view and drive
 * their states. Each begin or end helper looks the control up on the table and does nothing when
 * none was added.
 */
#include "screenparts/TablePullRefresh.h"

#include "platform/ui/PullRefresh.h"

namespace screenparts {

void headerAddRefresh(ui::ScrollView& table, std::function<void()> callback) {
  table.setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock(std::move(callback)));
}

void headerBeginRefresh(ui::ScrollView& table) {
  if (auto header = table.refreshHeader()) header->beginRefreshing();
}

void headerEndRefresh(ui::ScrollView& table) {
  if (auto header = table.refreshHeader()) header->endRefreshing();
}

void footerAddRefresh(ui::ScrollView& table, std::function<void()> callback) {
  table.setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock(std::move(callback)));
}

void footerBeginRefresh(ui::ScrollView& table) {
  if (auto footer = table.refreshFooter()) footer->beginRefreshing();
}

void footerEndRefresh(ui::ScrollView& table) {
  if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

// Pulling up stays inert until footerResetNoMoreData is called or a new footer replaces this one.
void footerEndRefreshNoMoreData(ui::ScrollView& table) {
  if (auto footer = table.refreshFooter()) footer->endRefreshingWithNoMoreData();
}

void footerResetNoMoreData(ui::ScrollView& table) {
  if (auto footer = table.refreshFooter()) footer->resetNoMoreData();
}

}  // namespace screenparts
