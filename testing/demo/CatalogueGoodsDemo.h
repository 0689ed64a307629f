#pragma once
// The demo back end's goods calls: the goods list and search, the detail page address and pages,
// adding to the cart, favourites and footprints of the demo account, and the catalogue pictures.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace shoptest {
class FakeBackend;
}

namespace demo {

// What the demo account changes while the app runs.
struct CatalogueGoodsState {
  std::mutex mutex;
  std::vector<std::string> favourites;  // goods ids
  std::vector<std::string> footprints;  // goods ids
  std::map<std::string, int> cart;      // goods id -> quantity added
};

// Page sizes of the favourites and footprints answers (the app sends none).
inline constexpr int kFavouritesPageSize = 10;
inline constexpr int kFootprintsPageSize = 10;

// Installs the handlers on the back end; the state starts with the demo favourites and
// footprints. Answers the state so other demo calls (the cart) can read it.
std::shared_ptr<CatalogueGoodsState> installCatalogueGoodsDemo(shoptest::FakeBackend& backend);

}  // namespace demo
