// Reload and outline of a table (100 and 1,000 rows) and a 200-item collection. The cost must
// grow linearly with the rows: per_row (time per row) should stay about the same.
#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/TableView.h"

namespace {

// Table source for n rows per section, with a cell dequeued under "Cell", which the benchmark
// registers. Heights alternate between 77 for even rows and 50 for odd rows (row 0 is 77, row 1 is
// 50), so the layout cannot assume a uniform row height.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Rows(int n) : n_(n) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return n_; }
  double heightForRow(ui::TableView&, const ui::IndexPath& ip) override { return ip.row % 2 ? 50 : 77; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override {
    auto cell = t.dequeueReusableCellWithIdentifier("Cell");
    cell->textLabel()->setText("商品 " + std::to_string(ip.row));
    cell->detailTextLabel()->setText("¥12.50");
    return cell;
  }

 private:
  int n_;
};

// Collection source for n tiles of 68 by 90 with fixed section insets. A cell's label is added
// only while its content view is empty, so a reused cell keeps its single label and only the text
// changes.
class Tiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
 public:
  explicit Tiles(int n) : n_(n) {}
  int numberOfItemsInSection(ui::CollectionView&, int) override { return n_; }
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& cv,
                                                                 const ui::IndexPath& ip) override {
    auto cell = cv.dequeueReusableCell("Tile", ip);
    if (cell->contentView()->subviews().empty()) cell->contentView()->addSubview(std::make_shared<ui::Label>());
    std::static_pointer_cast<ui::Label>(cell->contentView()->subviews()[0])->setText("分类 " + std::to_string(ip.row));
    return cell;
  }
  ui::Size sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override {
    return {68, 90};
  }
  ui::EdgeInsets insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override {
    return {5, 13, 5, 13};
  }

 private:
  int n_;
};

void BM_TableReloadAndOutline(benchmark::State& state) {
  // Resets the main run loop onto a virtual clock, so nothing in the table's work depends on wall
  // time.
  sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
  int n = static_cast<int>(state.range(0));
  auto rows = std::make_shared<Rows>(n);
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 375, 667});
  table->registerClass("Cell", [](const std::string& id) {
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, id);
  });
  table->setDataSource(rows);
  table->setDelegate(rows);
  for (auto _ : state) {
    table->reloadData();
    std::string text = ui::outline(*table);
    benchmark::DoNotOptimize(text);
  }
  // kIsIterationInvariantRate turns n into rows per second over all iterations, and kInvert turns
  // that into seconds per row. For example, 1,000 rows at 2 ms per iteration gives 2 µs per row.
  state.counters["per_row"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableReloadAndOutline)->Arg(100)->Arg(1000);

void BM_CollectionReloadAndOutline(benchmark::State& state) {
  sys::RunLoop::main().reset(std::make_shared<sys::VirtualClock>());
  int n = static_cast<int>(state.range(0));
  auto tiles = std::make_shared<Tiles>(n);
  auto collection = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 414, 736}, nullptr);
  collection->registerClass<ui::CollectionViewCell>("Tile");
  collection->setDataSource(tiles);
  collection->setDelegate(tiles);
  for (auto _ : state) {
    collection->reloadData();
    std::string text = ui::outline(*collection);
    benchmark::DoNotOptimize(text);
  }
  // Same inversion per tile. For example, 200 tiles at 1 ms per iteration gives 5 µs per item.
  state.counters["per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollectionReloadAndOutline)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
