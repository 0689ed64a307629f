#pragma once
// Pull-to-refresh on tables: a pull-down header and a load-more footer (no caption), each with
// a callback, begun and ended from code; the footer has a no-more-data state in which pulling
// up no longer loads. Adding a header or footer replaces the earlier one. Tables pass
// themselves (a table is a scroll view).
#include <functional>

#include "platform/ui/ScrollView.h"

namespace screenparts {

void headerAddRefresh(ui::ScrollView& table, std::function<void()> callback);
// Shows the header refreshing and runs its callback.
void headerBeginRefresh(ui::ScrollView& table);
void headerEndRefresh(ui::ScrollView& table);
void footerAddRefresh(ui::ScrollView& table, std::function<void()> callback);
void footerBeginRefresh(ui::ScrollView& table);
void footerEndRefresh(ui::ScrollView& table);
void footerEndRefreshNoMoreData(ui::ScrollView& table);
void footerResetNoMoreData(ui::ScrollView& table);

}  // namespace screenparts
