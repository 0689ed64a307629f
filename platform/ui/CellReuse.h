#pragma once
// What the table and collection views share: reuse queues by identifier, the list of cells on
// screen (index path + cell, in index-path order) and the outline lines of those cells.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollView.h"

namespace ui::reuse {

template <class T>
using Queues = std::map<std::string, std::vector<std::shared_ptr<T>>>;

// The texts of the shown labels below `v`, depth first.
inline void collectLabelTexts(const View& v, std::vector<std::string>& out) {
  for (auto& sub : v.subviews()) {
    if (sub->isHidden()) continue;
    if (auto l = std::dynamic_pointer_cast<Label>(sub)) {
      if (!l->text().empty()) out.push_back(l->text());
    } else {
      collectLabelTexts(*sub, out);
    }
  }
}

// The last view queued under `key`, made ready for reuse; null when none is queued.
template <class T>
std::shared_ptr<T> take(Queues<T>& queues, const std::string& key) {
  auto it = queues.find(key);
  if (it == queues.end() || it->second.empty()) return nullptr;
  auto v = std::move(it->second.back());
  it->second.pop_back();
  v->prepareForReuse();
  return v;
}

// Takes `v` off screen and queues it under `key` (not kept when the key is empty).
template <class T>
void put(Queues<T>& queues, const std::string& key, const std::shared_ptr<T>& v) {
  v->removeFromSuperview();
  if (!key.empty()) queues[key].push_back(v);
}

template <class T>
size_t queued(const Queues<T>& queues, const std::string& key) {
  auto it = queues.find(key);
  return it == queues.end() ? 0 : it->second.size();
}

// ---- the cells on screen: a vector of {ip, cell}

template <class V>
auto cellAt(const std::vector<V>& visible, const IndexPath& ip) -> decltype(V::cell) {
  for (auto& v : visible)
    if (v.ip == ip) return v.cell;
  return nullptr;
}

template <class V, class Cell>
std::optional<IndexPath> pathOf(const std::vector<V>& visible, const Cell& cell) {
  for (auto& v : visible)
    if (v.cell.get() == &cell) return v.ip;
  return std::nullopt;
}

template <class V>
auto cellsOf(const std::vector<V>& visible) {
  std::vector<decltype(V::cell)> out;
  for (auto& v : visible) out.push_back(v.cell);
  return out;
}

template <class V>
std::vector<IndexPath> pathsOf(const std::vector<V>& visible) {
  std::vector<IndexPath> out;
  for (auto& v : visible) out.push_back(v.ip);
  return out;
}

// Empties `visible`: the cells still `wanted` (sorted) are answered by index path, the others
// (all of them with `force`) go to `enqueue` first so the cells coming on can reuse them.
template <class V, class Enqueue>
std::map<IndexPath, decltype(V::cell)> keepWanted(std::vector<V>& visible, const std::vector<IndexPath>& wanted,
                                                  bool force, Enqueue enqueue) {
  std::vector<V> old;
  old.swap(visible);
  std::map<IndexPath, decltype(V::cell)> kept;
  for (auto& v : old) {
    if (!force && std::binary_search(wanted.begin(), wanted.end(), v.ip)) kept[v.ip] = v.cell;
    else enqueue(v.cell);
  }
  return kept;
}

// The actionable line of one cell on screen (kind "Row" or "Item"), then the cell's children.
template <class V>
void addCellLine(OutlineBuilder& builder, const V& v, const std::string& kind, bool selectable,
                 std::function<void()> activate) {
  OutlineItem item;
  item.view = v.cell;
  item.name = v.ip.text();
  v.cell->describeOutline(item);
  item.kind = kind;
  if (!v.cell->outletName().empty()) item.details.insert(item.details.begin(), v.cell->outletName());
  item.actionable = selectable;
  item.activate = std::move(activate);
  builder.add(std::move(item));
  builder.nested([&] { v.cell->outlineChildren(builder); });
}

}  // namespace ui::reuse
