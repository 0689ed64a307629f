#pragma once
// The home page, root of the first tab: one tall scrolling page with the search bar, the banner
// carousel, eight category tiles, a discount block of four goods, the carousel of recommended
// goods pictures, the special strip, the best goods with their stars and the recommended grid.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/HomeCarousel.h"
#include "logic/catalogue/HomeModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace catalogue {

// A height the layout follows (the interface file's constraint).
struct LayoutConstraint {
  double constant = 0;
};

class HomePageVC : public ui::ViewController,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegateFlowLayout,
                   public ui::TextFieldDelegate {
 public:
  using List = std::vector<std::shared_ptr<HomeModel>>;

  // Tags the page finds its views by.
  static constexpr int kTileButtonTag = 1000;      // + i, action gotoController:
  static constexpr int kTileLabelTag = 1100;       // + i
  static constexpr int kTileImageTag = 1200;       // + i
  static constexpr int kDiscountButtonTag = 3000;  // + i, action gotoGoodsDetails:
  static constexpr int kDiscountImageTag = 3100;   // + i
  static constexpr int kDiscountNameTag = 3200;    // + i
  static constexpr int kDiscountPriceTag = 3300;   // + i
  static constexpr int kDiscountSloganTag = 3500;
  static constexpr int kBestGoodsTableTag = 4000;
  static constexpr int kSpecialTableTag = 30000;
  static constexpr int kTopCarouselTag = 10001;
  static constexpr int kMiddleCarouselTag = 10002;
  static constexpr int kTileCount = 8;
  static constexpr int kDiscountCount = 4;
  // Where the best-goods part starts, and the height the page has on every appearance.
  static constexpr double kBestGoodsTop = 959;
  static constexpr double kInitialContentHeight = 1398;

  HomePageVC();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  bool prefersStatusBarHidden() const override { return true; }

  // Outlets.
  std::shared_ptr<ui::ScrollView> TopView() const { return TopView_.lock(); }
  std::shared_ptr<ui::View> searchView() const { return searchView_.lock(); }
  std::shared_ptr<ui::TextField> searchTextField() const { return searchTextField_.lock(); }
  std::shared_ptr<ui::ScrollView> TopScrollView() const { return TopScrollView_.lock(); }
  std::shared_ptr<ui::ScrollView> middleScrollView() const { return middleScrollView_.lock(); }
  std::shared_ptr<ui::View> goods_classView() const { return goods_classView_.lock(); }
  std::shared_ptr<ui::View> specialView() const { return specialView_.lock(); }
  std::shared_ptr<ui::View> bestGoodsView() const { return bestGoodsView_.lock(); }
  std::shared_ptr<ui::TableView> bestGoodsTab() const { return bestGoodsTab_.lock(); }
  std::shared_ptr<LayoutConstraint> bestGoodsViewHeight() const { return bestGoodsViewHeight_.lock(); }
  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
  std::shared_ptr<LayoutConstraint> collectionViewHeight() const { return collectionViewHeight_.lock(); }
  const std::shared_ptr<ui::TableView>& specialTableView() const { return specialTableView_; }

  // The page's lists.
  const List& adv() const { return adv_; }
  const List& discount() const { return discount_; }
  const List& goods_class() const { return goods_class_; }
  const List& recommend_adv_goods() const { return recommend_adv_goods_; }
  const List& special() const { return special_; }
  const List& superior() const { return superior_; }
  const List& recommend_goods() const { return recommend_goods_; }

  // The carousels.
  HomeCarousel& topCarousel() { return top_; }
  HomeCarousel& middleCarousel() { return middle_; }

  // "app/index/index" and "app/index/recommend_goods".
  void loadHomeData();
  void loadRecommend_goods();
  void refreshView();
  void createSpecialTableView();

  // Carousel operations.
  void createScrollView();
  void loadPage();
  void animalMoveImage();
  void tapClick(ui::GestureRecognizer& recognizer);
  void createMiddleScrollView();
  void middleLoadPage();
  void middleScrollViewAnimalMoveImage();
  void middleTapClick(ui::GestureRecognizer& recognizer);

  // Actions.
  void searchButClick(ui::Button& sender);
  void gotoSearchVC();
  void gotoController(ui::Control& sender);
  void gotoGoodsDetails(ui::Control& sender);

  // The content height the page takes for n recommended goods and s best goods.
  static double contentHeightFor(size_t recommended, size_t best, double screenWidth);

  // Scroll views reporting to the page.
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // The strip (tag 30000) and the best goods (tag 4000).
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& ip) override;
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

  // The recommended grid.
  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& ip) override;
  ui::Size sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
  ui::EdgeInsets insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
  void didSelectItem(ui::CollectionView& view, const ui::IndexPath& ip) override;

  bool textFieldShouldReturn(ui::TextField& field) override;

 private:
  void buildLayout();
  void buildTiles(ui::View& container);
  void buildDiscount(ui::View& container);
  // Places the grid below the best goods, as high as its rows.
  void layoutGrid();
  void followGridHeight();
  void pushDetails(const std::string& goodsId);
  void pushGoodsList(const std::string& gcId, const std::string& goodsName);
  std::shared_ptr<HomePageVC> self();

  std::weak_ptr<ui::ScrollView> TopView_;
  std::weak_ptr<ui::View> searchView_;
  std::weak_ptr<ui::TextField> searchTextField_;
  std::weak_ptr<ui::ScrollView> TopScrollView_;
  std::weak_ptr<ui::ScrollView> middleScrollView_;
  std::weak_ptr<ui::View> goods_classView_;
  std::weak_ptr<ui::View> specialView_;
  std::weak_ptr<ui::View> bestGoodsView_;
  std::weak_ptr<ui::TableView> bestGoodsTab_;
  std::weak_ptr<LayoutConstraint> bestGoodsViewHeight_;
  std::weak_ptr<ui::CollectionView> collectionView_;
  std::weak_ptr<LayoutConstraint> collectionViewHeight_;
  // The interface file keeps its constraints.
  std::shared_ptr<LayoutConstraint> bestGoodsHeightConstraint_;
  std::shared_ptr<LayoutConstraint> gridHeightConstraint_;

  std::shared_ptr<ui::TableView> specialTableView_;
  List adv_, discount_, goods_class_, recommend_adv_goods_, special_, superior_, recommend_goods_;

  HomeCarousel top_;
  HomeCarousel middle_;
};

}  // namespace catalogue
