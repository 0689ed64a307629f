#pragma once
// The demo back end's goods calls: the goods list and search, the detail page address and pages,
// and the catalogue pictures; and, in FavouritesDemo.cpp, the favourites and footprints kept in
// the shopping state.
#include <algorithm>
#include <string>
#include <vector>

namespace demo {

class DemoBackend;

// Page sizes of the favourites and footprints answers (the app sends none).
inline constexpr int kFavouritesPageSize = 10;
inline constexpr int kFootprintsPageSize = 10;

// A page of at most `size` entries starting at 1-based `page`; a page below 1 reads as 1.
template <class T>
std::vector<T> pageOf(const std::vector<T>& all, long long page, long long size) {
  if (page < 1) page = 1;
  if (size < 1) size = 20;
  std::vector<T> out;
  const long long count = static_cast<long long>(all.size());
  // Past the end whatever the size; a size above the count reads the same as the count. Both keep
  // the arithmetic below from overflowing on numbers a request makes up.
  if (page - 1 >= count) return out;
  size = std::min(size, count);
  const long long start = (page - 1) * size;
  if (start >= count) return out;
  const long long end = std::min(start + size, count);
  out.assign(all.begin() + start, all.begin() + end);
  return out;
}

// How many pages of `size` (at least 1) entries `count` entries fill.
inline long long pageAmount(long long count, long long size) { return (count + size - 1) / size; }

// Sections of DemoSections.def.
void installCatalogueGoods(DemoBackend& demo);
// The favourites and footprints start with the demo account's.
void installFavourites(DemoBackend& demo);
void installFootprints(DemoBackend& demo);
}  // namespace demo
