#pragma once
// The two panes shared by the categories tab (ClassifyVC) and its variant HomeClassifyVC: the
// top-level classes on the left, the second-level classes of the picked one with their goods on
// the right. The page is the tables' data source and delegate; the variants differ in the hooks.
#include <memory>
#include <string>
#include <vector>

#include "logic/catalogue/ClassModel.h"
#include "logic/catalogue/GoodsModel.h"
#include "logic/catalogue/TitleModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class ClassifyTabCell;

template <class Base>
class ClassifyPage : public Base,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public ui::CollectionViewDataSource,
                     public ui::CollectionViewDelegateFlowLayout {
 public:
  static constexpr double kLeftPaneWidth = 78;

  std::shared_ptr<ui::TableView> classifyTab() const { return classifyTab_.lock(); }
  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }

  const std::vector<std::shared_ptr<ClassModel>>& classMtArray() const { return classMtArray_; }
  const std::vector<std::shared_ptr<TitleModel>>& collectionMtTitleArray() const { return collectionMtTitleArray_; }
  const std::vector<std::vector<std::shared_ptr<GoodsModel>>>& defMtArray() const { return defMtArray_; }
  int selectRow() const { return selectRow_; }
  void setSelectRow(int row) { selectRow_ = row; }

  // "app/goods/g_class" and "app/goods/second_class".
  void loadClassData();
  void getGoodsDatabyClassid(const std::string& gcId);

  // Left table.
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override;
  double heightForHeader(ui::TableView&, int) override { return 0.01; }
  double heightForFooter(ui::TableView&, int) override { return 0.01; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override;

  // Right pane; the left table keeps its one section.
  using ui::TableViewDataSource::numberOfSections;
  int numberOfSections(ui::CollectionView&) override;
  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& ip) override;
  std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                          const std::string& kind,
                                                                          const ui::IndexPath& ip) override;
  ui::Size sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
  ui::Size referenceSizeForHeader(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
  ui::EdgeInsets insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
  void didSelectItem(ui::CollectionView& view, const ui::IndexPath& ip) override;

  // A section header's control (its tag is the section).
  virtual void headclick(ui::Control& sender) = 0;

 protected:
  // Builds the two panes below `top` and registers the cells; the lists start empty.
  void buildPanes(double top);
  // What the class answer does once the left table has reloaded.
  virtual void classDataDidLoad() {}
  // Flag changes and the goods request for a tap on another row than selectRow (or the same).
  virtual void selectClassRow(int row) = 0;
  virtual ui::EdgeInsets sectionInsets() const = 0;

  // The cell of a left row when it is on screen.
  std::shared_ptr<ClassifyTabCell> visibleTabCell(int row) const;
  // Opens the goods list or the detail page on this page's navigation stack.
  void pushGoodsList(const std::string& gcId, const std::string& goodsName);
  void pushGoodsDetails(const std::string& goodsId);

  // The class whose goods the right pane is to show; goods answers for another class are dropped.
  std::string selectedGcId_;

 private:
  std::weak_ptr<ui::TableView> classifyTab_;
  std::weak_ptr<ui::CollectionView> collectionView_;
  std::vector<std::shared_ptr<ClassModel>> classMtArray_;
  std::vector<std::shared_ptr<TitleModel>> collectionMtTitleArray_;
  std::vector<std::vector<std::shared_ptr<GoodsModel>>> defMtArray_;
  int selectRow_ = 0;
};

// Side insets of the right pane's sections for a screen W points wide (19, 15 and 13 for 320,
// 375 and 414).
int classifySideInset(double screenWidth);

}  // namespace catalogue
