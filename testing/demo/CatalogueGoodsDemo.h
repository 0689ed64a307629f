#pragma once
// The demo back end's goods calls: the goods list and search, the detail page address and pages,
// adding to the cart (kept in the shared cart), favourites and footprints of the demo account, and the catalogue pictures.
#include <string>
#include <vector>

namespace demo {

class DemoBackend;

// What the demo account changes while the app runs; guarded by DemoBackend::mutex().
struct CatalogueGoodsState {
  std::vector<std::string> favourites;  // goods ids
  std::vector<std::string> footprints;  // goods ids
};

// Page sizes of the favourites and footprints answers (the app sends none).
inline constexpr int kFavouritesPageSize = 10;
inline constexpr int kFootprintsPageSize = 10;

// Installs the handlers (a section of DemoSections.def); the state starts with the demo favourites and
// footprints.
void installCatalogueGoods(DemoBackend& demo);
}  // namespace demo
