#pragma once
// Pull-to-refresh on tables: a pull-down header and a load-more footer (no caption), each with
// a callback, begun and ended from code; the footer has a no-more-data state in which pulling
// up no longer loads. Adding a header or footer replaces the earlier one.
#include <functional>

namespace ui {
class TableView;
}

namespace core {

void headerAddRefresh(ui::TableView& table, std::function<void()> callback);
// Shows the header refreshing and runs its callback.
void headerBeginRefresh(ui::TableView& table);
void headerEndRefresh(ui::TableView& table);
void footerAddRefresh(ui::TableView& table, std::function<void()> callback);
void footerBeginRefresh(ui::TableView& table);
void footerEndRefresh(ui::TableView& table);
void footerEndRefreshNoMoreData(ui::TableView& table);
void footerResetNoMoreData(ui::TableView& table);

}  // namespace core
