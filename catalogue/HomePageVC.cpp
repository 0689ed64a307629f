/*
 * Runs the home page: one full-screen vertical scroll view holding a search bar, category tiles, a
 * discount block, two image carousels, a turned strip of special goods, a best-goods table and a
 * recommended-goods grid. viewDidLoad builds the frames and sets up both carousels. viewWillAppear
 * requests the home data when the class list is empty and the recommended goods when theirs is
 * empty, then resumes the carousels, which viewDidDisappear pauses. Each answer fills the model
 * lists, refreshes the parts found by tag, then resizes the best-goods table, the grid and the
 * page's content height. The page is data source and delegate of both tables, the grid, the scroll
 * views and the search field, telling the tables apart by tag; taps end in a goods list or a
 * goods' details.
 */
#include "catalogue/HomePageVC.h"

#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

#include <cmath>
#include <numbers>

#include "catalogue/BestGoodsCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/HomeCollectionViewCell.h"
#include "catalogue/ShopingDetailsVC.h"
#include "catalogue/SpecitalViewTableViewCell.h"
#include "logic/core/net/Call.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"

namespace catalogue {

namespace {

// All widths on the page come from the screen's main bounds.
double screenWidth() { return ui::Screen::mainBounds().width(); }

// Frames of the page's parts, top to bottom (the interface file's layout).
constexpr double kTopCarouselHeight = 170;
// Two rows of tiles share this height, 95 points each.
constexpr double kTilesTop = 170, kTilesHeight = 190;
constexpr double kDiscountTop = 365, kDiscountHeight = 245;
constexpr double kMiddleTop = 615, kMiddleHeight = 220;
constexpr double kSpecialTop = 842, kSpecialHeight = 107;
constexpr double kStripHeight = 107;
// The page's content height: the parts above the best goods, without the recommended grid and
// with it (its margins included); past kRecomputedAbove a shown grid's height is set again.
constexpr double kContentWithoutGrid = 927;
constexpr double kContentAboveGrid = 949;
constexpr double kRecomputedAbove = 1360;
// The best goods' part: one row per goods.
constexpr double kBestRow = BestGoodsCell::kRowHeight;

// Replaces `list` with the models of data[key] when the answer has that list.
bool fill(HomePageVC::List& list, const Value& data, const char* key) {
  // A missing or non-array key returns false and leaves the list as it was; an empty array empties
  // it.
  const Value& entries = sys::member(data, key);
  if (!entries.is_array()) return false;
  list.clear();
  for (const Value& entry : entries) {
    // Each entry becomes a fresh model, so old models are dropped rather than updated.
    auto model = std::make_shared<HomeModel>();
    model->setValuesForKeysWithDictionary(entry);
    list.push_back(model);
  }
  return true;
}

template <class T>
std::shared_ptr<T> tagged(const std::shared_ptr<ui::View>& root, int tag) {
  // A null root gives null instead of a lookup.
  return root ? root->viewWithTag<T>(tag) : nullptr;
}

}  // namespace

HomePageVC::HomePageVC()
    : top_({kTopCarouselTag, 3.0, 0.5, "tapClick:", "Top :"}),
      middle_({kMiddleCarouselTag, 3.5, 0.7, "middleTapClick:", "milld :"}) {}

std::shared_ptr<HomePageVC> HomePageVC::self() { return selfAs<HomePageVC>(); }

void HomePageVC::buildLayout() {
  const ui::Rect screen = ui::Screen::mainBounds();
  const double w = screen.width();
  auto page = self();

  // Every part is a child of this full-screen scroll view, which scrolls the whole page.
  auto top = screenparts::addPart<ui::ScrollView>(*view(), TopView_, "TopView", screen);
  top->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(page));
  top->setShowsHorizontalScrollIndicator(false);

  screenparts::addPart<ui::ScrollView>(*top, TopScrollView_, "TopScrollView", ui::Rect{0, 0, w, kTopCarouselHeight});

  // Added after the carousel, the search bar lies over its top 44 points.
  auto search = screenparts::addPart<ui::View>(*top, searchView_, "searchView", ui::Rect{0, 0, w, 44});
  auto field =
      screenparts::addPart<ui::TextField>(*search, searchTextField_, "searchTextField", ui::Rect{10, 7, w - 70, 30});
  field->setPlaceholder("请输入商品名称");
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setBackgroundColor(ui::Color::white());
  field->setFont(ui::Font::systemFont(14));
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(page));
  auto button = screenparts::addPart<ui::Button>(*search, "searchBtn", ui::Rect{w - 55, 7, 45, 30});
  button->setTitle("搜索");
  button->setTitleColor(ui::Color::white());
  screenparts::onTap(*button, page, "searchButClick:", &HomePageVC::searchButClick);

  auto tiles = screenparts::addPart<ui::View>(*top, goods_classView_, "goods_classView",
                                              ui::Rect{0, kTilesTop, w, kTilesHeight});
  tiles->setBackgroundColor(ui::Color::white());
  buildTiles(*tiles);

  auto discount = screenparts::addPart<ui::View>(*top, "", ui::Rect{0, kDiscountTop, w, kDiscountHeight});
  discount->setBackgroundColor(ui::Color::white());
  buildDiscount(*discount);

  screenparts::addPart<ui::ScrollView>(*top, middleScrollView_, "middleScrollView",
                                       ui::Rect{0, kMiddleTop, w, kMiddleHeight});

  screenparts::addPart<ui::View>(*top, specialView_, "specialView", ui::Rect{0, kSpecialTop, w, kSpecialHeight})
      ->setBackgroundColor(ui::Color::white());

  // The page keeps the constraint; loadHomeData later sets its constant to the best goods' height.
  bestGoodsHeightConstraint_ = std::make_shared<LayoutConstraint>();
  bestGoodsViewHeight_ = bestGoodsHeightConstraint_;
  screenparts::addPart<ui::View>(*top, bestGoodsView_, "bestGoodsView", ui::Rect{0, kBestGoodsTop, w, 0})
      ->setBackgroundColor(ui::Color::white());
  // The table lies over the part and takes the same frame.
  auto bestTable = screenparts::addPart<ui::TableView>(*top, bestGoodsTab_, "bestGoodsTab",
                                                       ui::Rect{0, kBestGoodsTop, w, 0}, ui::TableViewStyle::Plain);
  bestTable->setTag(kBestGoodsTableTag);
  // The outer view does the scrolling; the table is instead made as tall as all its rows.
  bestTable->setScrollEnabled(false);
  bestTable->setDataSource(page);
  bestTable->setDelegate(page);

  gridHeightConstraint_ = std::make_shared<LayoutConstraint>();
  collectionViewHeight_ = gridHeightConstraint_;
  // Starts at the best goods' top with no height; layoutGrid moves it below them.
  auto grid = screenparts::addPart<ui::CollectionView>(*top, collectionView_, "_collectionView",
                                                       ui::Rect{0, kBestGoodsTop, w, 0},
                                                       std::make_shared<ui::CollectionViewFlowLayout>());
  grid->setScrollEnabled(false);
  grid->setDataSource(page);
  grid->setDelegate(page);
}

void HomePageVC::buildTiles(ui::View& container) {
  const double tileWidth = screenWidth() / 4;
  const double tileHeight = kTilesHeight / 2;
  auto page = self();
  // Four tiles a row: on a 375-point screen tile 5 sits at x 93.75, y 95, with its 50-point image
  // centred and 12 points below the tile's top.
  for (int i = 0; i < kTileCount; ++i) {
    const double x = (i % 4) * tileWidth;
    const double y = (i / 4) * tileHeight;
    auto image = screenparts::addPart<ui::ImageView>(container, "", ui::Rect{x + tileWidth / 2 - 25, y + 12, 50, 50});
    image->setTag(kTileImageTag + i);
    image->setImage(ui::Image::named("1.png"));
    screenparts::addLabel(container, "", {x, y + 66, tileWidth, 20},
                          {.font = ui::Font::systemFont(12), .alignment = ui::TextAlignment::Center})
        ->setTag(kTileLabelTag + i);
    // Added last, the button covers the whole tile and takes its taps; its tag minus
    // kTileButtonTag gives the tile's index.
    auto target = screenparts::addPart<ui::Button>(container, "", ui::Rect{x, y, tileWidth, tileHeight});
    target->setTag(kTileButtonTag + i);
    screenparts::onTap(*target, page, "gotoController:", &HomePageVC::gotoController);
  }
}

void HomePageVC::buildDiscount(ui::View& container) {
  const double w = screenWidth();
  const double blockWidth = w / 2;
  const double blockHeight = 100;
  auto page = self();
  screenparts::addLabel(container, "", {10, 8, w - 20, 24},
                        {.font = ui::Font::systemFont(14), .color = screenparts::kShopOrange})
      ->setTag(kDiscountSloganTag);
  for (int i = 0; i < kDiscountCount; ++i) {
    const double x = (i % 2) * blockWidth;
    // Two blocks a row under the slogan: block 3 starts at x w/2, y 140.
    const double y = 40 + (i / 2) * blockHeight;
    screenparts::addPart<ui::ImageView>(container, "", ui::Rect{x + 8, y + 10, 70, 80})->setTag(kDiscountImageTag + i);
    screenparts::addLabel(container, "", {x + 84, y + 14, blockWidth - 90, 40},
                          {.font = ui::Font::systemFont(13), .lines = 2})
        ->setTag(kDiscountNameTag + i);
    screenparts::addLabel(container, "", {x + 84, y + 62, blockWidth - 90, 20},
                          {.font = ui::Font::systemFont(13), .color = screenparts::kShopOrange})
        ->setTag(kDiscountPriceTag + i);
    auto target = screenparts::addPart<ui::Button>(container, "", ui::Rect{x, y, blockWidth, blockHeight});
    target->setTag(kDiscountButtonTag + i);
    screenparts::onTap(*target, page, "gotoGoodsDetails:", &HomePageVC::gotoGoodsDetails);
  }
}

// Order matters: the parts exist before anything looks them up, and each carousel gets its
// placeholders in setUp before its first placement.
void HomePageVC::viewDidLoad() {
  ViewController::viewDidLoad();
  buildLayout();

  adv_.clear();
  discount_.clear();
  goods_class_.clear();
  recommend_adv_goods_.clear();
  special_.clear();
  superior_.clear();
  recommend_goods_.clear();

  view()->setBackgroundColor(screenparts::kPaleBackground);
  if (auto grid = collectionView()) {
    // Registered before the grid first asks for cells.
    grid->registerNib(HomeCollectionViewCell::kReuseIdentifier,
                      [] { return std::make_shared<HomeCollectionViewCell>(); });
  }
  createScrollView();
  loadPage();
  if (auto top = TopView()) top->bringSubviewToFront(searchView());
  createMiddleScrollView();
  middleLoadPage();
  createSpecialTableView();
  if (auto best = bestGoodsTab()) screenparts::GHControl::setExtraCellLineHidden(*best);
}

void HomePageVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
  // Requests go out only for empty lists, so coming back to the page does not ask again once data
  // has arrived.
  if (goods_class_.empty()) loadHomeData();
  if (recommend_goods_.empty()) loadRecommend_goods();
  top_.resume();
  middle_.resume();
}

void HomePageVC::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Each appearance sets the height to kInitialContentHeight until an answer or a deceleration
  // sets it again.
  if (auto top = TopView()) top->setContentSize({view()->frame().width(), kInitialContentHeight});
}

void HomePageVC::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The bar comes back for pages pushed from here.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void HomePageVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // The carousels stop only once the page is fully gone and start again in viewWillAppear.
  middle_.pause();
  top_.pause();
}

// ---- requests

void HomePageVC::loadHomeData() {
  auto page = self();
  core::Call(page, "app/index/index")
      .onSuccess([page](const Value& answer) {
        const Value& data = sys::member(answer, "data");
        // Each list the answer brings replaces the one shown, so a repeated answer never doubles it.
        fill(page->adv_, data, "adv");
        fill(page->discount_, data, "discount");
        fill(page->goods_class_, data, "goods_class");
        fill(page->recommend_adv_goods_, data, "recommend_adv_goods");
        fill(page->special_, data, "special");
        fill(page->superior_, data, "superior");
        page->refreshView();

        // With s best goods the view and table get height s times kBestRow; with none the view is
        // hidden, at height 0.
        const double s = static_cast<double>(page->superior_.size());
        const ui::Rect frame{0, kBestGoodsTop, screenWidth(), kBestRow * s};
        if (auto best = page->bestGoodsView()) {
          if (page->superior_.empty()) best->setHidden(true);
          best->setFrame(frame);
        }
        if (auto table = page->bestGoodsTab()) table->setFrame(frame);
        if (auto height = page->bestGoodsViewHeight()) height->constant = kBestRow * s;
        // The grid moves below the new table height, and the page height follows if recommended
        // goods are there.
        page->layoutGrid();
        page->followGridHeight();
      })
      .send();
}

void HomePageVC::loadRecommend_goods() {
  auto page = self();
  // Asks for the first page of ten for the saved user.
  Value params{{"buyer_id", core::SaveInfo::shareSaveInfo().userIdText()}, {"page", "1"}, {"page_num", "10"}};
  core::Call(page, "app/index/recommend_goods", std::move(params))
      .onSuccess([page](const Value& answer) {
        // An answer without the list changes nothing.
        if (!fill(page->recommend_goods_, sys::member(answer, "data"), "recommend_goods")) return;
        if (auto grid = page->collectionView()) grid->reloadData();
        page->layoutGrid();
        page->followGridHeight();
      })
      .send();
}

// The page's height follows the grid as soon as its goods are there, whichever answer comes last.
void HomePageVC::followGridHeight() {
  if (recommend_goods_.empty()) return;
  if (auto top = TopView())
    top->setContentSize({screenWidth(), contentHeightFor(recommend_goods_.size(), superior_.size(), screenWidth())});
}

void HomePageVC::refreshView() {
  // Carousel images change only for non-empty lists and show from their next placement.
  if (!adv_.empty()) {
    std::vector<std::string> urls;
    for (const auto& m : adv_) urls.push_back(m->adv_image());
    top_.replaceImages(urls);
  }
  if (!recommend_adv_goods_.empty()) {
    std::vector<std::string> urls;
    for (const auto& m : recommend_adv_goods_) urls.push_back(m->goods_image());
    middle_.replaceImages(urls);
  }

  auto tiles = goods_classView();
  // Fills at most kTileCount tiles and no more than there are classes; the rest keep their
  // placeholder.
  for (int i = 0; i < kTileCount && i < static_cast<int>(goods_class_.size()); ++i) {
    if (auto label = tagged<ui::Label>(tiles, kTileLabelTag + i)) label->setText(goods_class_[i]->gc_name());
    if (auto image = tagged<ui::ImageView>(tiles, kTileImageTag + i)) {
      ui::ImageLoader::shared().load(image, goods_class_[i]->gc_image(), "1.png");
    }
  }

  if (specialTableView_) specialTableView_->reloadData();

  auto root = view();
  // Discount parts have no member of their own and are looked up by tag from the page's root view;
  // the first goods' jingle becomes the slogan.
  for (int i = 0; i < kDiscountCount && i < static_cast<int>(discount_.size()); ++i) {
    const HomeModel& goods = *discount_[i];
    if (i == 0) {
      if (auto slogan = tagged<ui::Label>(root, kDiscountSloganTag)) slogan->setText(goods.goods_jingle());
    }
    if (auto image = tagged<ui::ImageView>(root, kDiscountImageTag + i)) {
      image->setContentMode(ui::ContentMode::ScaleAspectFit);
      ui::ImageLoader::shared().load(image, goods.goods_image(), "");
    }
    if (auto name = tagged<ui::Label>(root, kDiscountNameTag + i)) name->setText(goods.goods_name());
    if (auto price = tagged<ui::Label>(root, kDiscountPriceTag + i)) price->setText(goods.goods_price());
  }

  if (auto best = bestGoodsTab()) best->reloadData();
}

void HomePageVC::createSpecialTableView() {
  const double w = screenWidth();
  // Built kStripHeight wide and a screen width tall, then given a quarter turn, so its rows run
  // across the strip.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, kStripHeight, w}, ui::TableViewStyle::Plain);
  specialTableView_ = table;
  auto page = self();
  table->setDelegate(page);
  table->setDataSource(page);
  table->setTag(kSpecialTableTag);
  auto container = specialView();
  // Centred in the strip before the turn, so that after it the table fills the strip.
  table->setCenter({w / 2, container ? container->frame().height() / 2 : kStripHeight / 2});
  table->setTransform(ui::Transform::rotation(-std::numbers::pi / 2));
  table->setShowsVerticalScrollIndicator(false);
  screenparts::GHControl::setExtraCellLineHidden(*table);
  if (container) container->addSubview(table);
}

// Without recommended goods: 927 plus the best goods' rows. Five recommended goods, two best
// goods, 375-point screen: three rows, so 949 + 2 × kBestRow + 3 × 202.5.
double HomePageVC::contentHeightFor(size_t recommended, size_t best, double w) {
  if (recommended == 0) return kContentWithoutGrid + kBestRow * static_cast<double>(best);
  const double rows = static_cast<double>((recommended + 1) / 2);
  return kContentAboveGrid + kBestRow * static_cast<double>(best) + rows * (w / 2 + 15);
}

void HomePageVC::layoutGrid() {
  auto grid = collectionView();
  if (!grid) return;
  const double w = screenWidth();
  const double rows = static_cast<double>((recommend_goods_.size() + 1) / 2);
  // Five-point insets top and bottom, w/2 per row and 10 between rows: ten goods on a 375-point
  // screen give 5 + 937.5 + 40 + 5 = 987.5; none gives 0.
  const double height = rows > 0 ? 5 + rows * (w / 2) + (rows - 1) * 10 + 5 : 0;
  // The grid sits directly under the best-goods table.
  grid->setFrame({0, kBestGoodsTop + kBestRow * static_cast<double>(superior_.size()), w, height});
}

// ---- carousels

void HomePageVC::createScrollView() {
  // The timer closure holds the page weakly: the page owns the carousel and its timer, so a strong
  // hold would keep the page alive.
  std::weak_ptr<HomePageVC> weak = self();
  top_.setUp(
      TopScrollView(), std::static_pointer_cast<ui::ScrollViewDelegate>(self()),
      [weak] {
        if (auto p = weak.lock()) p->animalMoveImage();
      },
      screenparts::gestureHandler(self(), &HomePageVC::tapClick));
}

void HomePageVC::loadPage() { top_.place(); }

void HomePageVC::animalMoveImage() { top_.tick(); }

void HomePageVC::tapClick(ui::GestureRecognizer&) { top_.logTap(); }

void HomePageVC::createMiddleScrollView() {
  std::weak_ptr<HomePageVC> weak = self();
  middle_.setUp(
      middleScrollView(), std::static_pointer_cast<ui::ScrollViewDelegate>(self()),
      [weak] {
        if (auto p = weak.lock()) p->middleScrollViewAnimalMoveImage();
      },
      screenparts::gestureHandler(self(), &HomePageVC::middleTapClick));
}

void HomePageVC::middleLoadPage() { middle_.place(); }

void HomePageVC::middleScrollViewAnimalMoveImage() { middle_.tick(); }

void HomePageVC::middleTapClick(ui::GestureRecognizer&) { middle_.logTap(); }

// ---- scroll views

void HomePageVC::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  // Called for every scroll view the page delegates; acts only while no recommended goods are
  // loaded.
  if (!recommend_goods_.empty()) return;
  const float remainder =
      static_cast<float>(scrollView.contentSize().height) - static_cast<float>(scrollView.contentOffset().y);
  // Dragging more than 20 points past the bottom asks for them: content 1000, offset 460 and frame
  // 568 give 568 − 540 = 28.
  if (scrollView.frame().height() - remainder > 20) loadRecommend_goods();
}

void HomePageVC::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  auto top = TopView();
  if (!top || &scrollView != top.get()) return;
  const double w = screenWidth();
  // Recomputes only for the outer view, and with goods loaded only once the height exceeds
  // kRecomputedAbove.
  if (!recommend_goods_.empty() && scrollView.contentSize().height <= kRecomputedAbove) return;
  scrollView.setContentSize({w, contentHeightFor(recommend_goods_.size(), superior_.size(), w)});
}

void HomePageVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // Only the two carousels react; the outer view's rest is ignored here.
  if (scrollView.tag() == kTopCarouselTag) {
    top_.pageChanged();
  } else if (scrollView.tag() == kMiddleCarouselTag) {
    middle_.pageChanged();
  }
}

// ---- tables

int HomePageVC::numberOfRowsInSection(ui::TableView& table, int) {
  // Tables are told apart by tag; any other table gets no rows.
  if (table.tag() == kSpecialTableTag) return static_cast<int>(special_.size());
  if (table.tag() == kBestGoodsTableTag) return static_cast<int>(superior_.size());
  return 0;
}

std::shared_ptr<ui::TableViewCell> HomePageVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  if (table.tag() == kSpecialTableTag) {
    auto cell = table.dequeueReusableCell<SpecitalViewTableViewCell>(SpecitalViewTableViewCell::kReuseIdentifier);
    if (!cell) cell = std::make_shared<SpecitalViewTableViewCell>();
    // Turns each cell's content back a quarter turn against the strip's rotation so it reads
    // upright.
    cell->contentView()->setTransform(ui::Transform::rotation(std::numbers::pi / 2));
    if (ip.row < static_cast<int>(special_.size())) cell->configWithHomeModel(*special_[ip.row]);
    return cell;
  }
  auto cell = table.dequeueReusableCell<BestGoodsCell>(BestGoodsCell::kReuseIdentifier);
  if (!cell) {
    // On the first miss a factory is registered and the dequeue is tried again.
    table.registerNib(BestGoodsCell::kReuseIdentifier, [](const std::string& id) {
      return std::make_shared<BestGoodsCell>(ui::TableViewCellStyle::Default, id);
    });
    cell = table.dequeueReusableCell<BestGoodsCell>(BestGoodsCell::kReuseIdentifier);
  }
  if (ip.row < static_cast<int>(superior_.size())) cell->configWithHomemodel(*superior_[ip.row]);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

double HomePageVC::heightForRow(ui::TableView& table, const ui::IndexPath&) {
  // In the turned strip a row's height becomes its width along the strip: half the screen.
  return table.tag() == kSpecialTableTag ? screenWidth() / 2 : BestGoodsCell::kRowHeight;
}

void HomePageVC::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&table, ip] { table.deselectRowAtIndexPath(ip, true); });
  // Any table other than the strip is taken as the best goods.
  const List& list = table.tag() == kSpecialTableTag ? special_ : superior_;
  if (ip.row >= 0 && ip.row < static_cast<int>(list.size())) pushDetails(list[ip.row]->goods_id());
}

// ---- grid

int HomePageVC::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(recommend_goods_.size()); }

std::shared_ptr<ui::CollectionViewCell> HomePageVC::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                           const ui::IndexPath& ip) {
  // Dequeues from the factory registered in viewDidLoad; a null cell is returned as it is.
  auto cell = view.dequeueReusableCell<HomeCollectionViewCell>(HomeCollectionViewCell::kReuseIdentifier, ip);
  if (cell && ip.item() < static_cast<int>(recommend_goods_.size())) {
    cell->configWithHomemodel(*recommend_goods_[ip.item()]);
  }
  return cell;
}

ui::Size HomePageVC::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) {
  const double w = screenWidth();
  // Two per row: w/2 − 10 wide plus the 5-point insets.
  return {w / 2 - 10, w / 2};
}

ui::EdgeInsets HomePageVC::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
  return {5, 5, 5, 5};
}

void HomePageVC::didSelectItem(ui::CollectionView& view, const ui::IndexPath& ip) {
  ui::animate(0.3, [&view, ip] { view.deselectItemAtIndexPath(ip, true); });
  if (ip.item() >= 0 && ip.item() < static_cast<int>(recommend_goods_.size())) {
    pushDetails(recommend_goods_[ip.item()]->goods_id());
  }
}

// ---- actions

void HomePageVC::searchButClick(ui::Button&) { gotoSearchVC(); }

void HomePageVC::gotoSearchVC() {
  auto field = searchTextField();
  if (field) field->resignFirstResponder();
  // Hides the keyboard, then searches by the typed text with no class.
  pushGoodsList("", field ? field->text() : "");
}

void HomePageVC::gotoController(ui::Control& sender) {
  // Tag minus base gives the tile index; tiles without a loaded class ignore the tap.
  const int i = sender.tag() - kTileButtonTag;
  if (i < 0 || i >= static_cast<int>(goods_class_.size())) return;
  pushGoodsList(goods_class_[i]->gc_id(), "");
}

void HomePageVC::gotoGoodsDetails(ui::Control& sender) {
  const int i = sender.tag() - kDiscountButtonTag;
  if (i < 0 || i >= static_cast<int>(discount_.size())) return;
  pushDetails(discount_[i]->goods_id());
}

bool HomePageVC::textFieldShouldReturn(ui::TextField& field) {
  // Return only hides the keyboard; searching goes through the button.
  field.resignFirstResponder();
  return true;
}

void HomePageVC::pushDetails(const std::string& goodsId) { ShopingDetailsVC::pushFrom(*this, goodsId); }

void HomePageVC::pushGoodsList(const std::string& gcId, const std::string& goodsName) {
  CompositeVC::pushFrom(*this, gcId, goodsName);
}

}  // namespace catalogue
