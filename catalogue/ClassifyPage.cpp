/*
 * Implements the two-pane template shared by the categories pages. buildPanes creates the left
 * table and the right collection and makes the page their data source and delegate. loadClassData
 * fills the left list and then calls the classDataDidLoad hook. A row tap goes through the
 * selectClassRow hook, which in ClassifyVC calls getGoodsDatabyClassid. The goods answer replaces
 * two parallel lists, indexed by section, that the collection callbacks read by section and item.
 */
#include "catalogue/ClassifyPage.h"

#include "screenparts/ViewParts.h"
#include "screenparts/Wiring.h"

#include "catalogue/ClassifyCollectionCell.h"
#include "catalogue/ClassifyTabCell.h"
#include "catalogue/CompositeVC.h"
#include "catalogue/HeadCollectionReusableView.h"
#include "catalogue/ShopingDetailsVC.h"
#include "logic/core/net/Call.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/RootVC.h"

namespace catalogue {

// n * 68 equals the width less 78, so m comes to about 68 for any width, and the result is 68 / n
// truncated. Example, 375: n = 297 / 68 ≈ 4.37, and 68 / 4.37 ≈ 15.6 becomes 15.
int classifySideInset(double screenWidth) {
  const double n = (screenWidth - 78) / 68;
  const int m = static_cast<int>((screenWidth - 78) - (n - 1) * 68);
  return static_cast<int>(m / n);
}

template <class Base>
void ClassifyPage<Base>::buildPanes(double top) {
  const ui::Rect screen = ui::Screen::mainBounds();
  // Both panes run from `top` down to the bottom of the main screen.
  const double height = screen.height() - top;

  auto table = std::make_shared<ui::TableView>(ui::Rect{0, top, kLeftPaneWidth, height}, ui::TableViewStyle::Plain);
  table->setOutletName("classifyTab");
  table->setShowsVerticalScrollIndicator(false);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->setMinimumInteritemSpacing(0);
  layout->setMinimumLineSpacing(5);
  auto collection = std::make_shared<ui::CollectionView>(
      ui::Rect{kLeftPaneWidth, top, screen.width() - kLeftPaneWidth, height}, layout);
  collection->setOutletName("_collectionView");
  collection->setBackgroundColor(ui::Color::white());
  collection->registerNib(ClassifyCollectionCell::kReuseIdentifier,
                          [] { return std::make_shared<ClassifyCollectionCell>(); });
  collection->registerSupplementaryClass(ui::kCollectionElementKindSectionHeader,
                                         HeadCollectionReusableView::kReuseIdentifier,
                                         [] { return std::make_shared<HeadCollectionReusableView>(); });

  // shared_from_this requires the page to be owned by a shared_ptr before buildPanes runs.
  auto self = std::dynamic_pointer_cast<ClassifyPage>(this->shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  collection->setDataSource(self);
  collection->setDelegate(self);
  this->view()->addSubview(table);
  this->view()->addSubview(collection);
  // The page keeps the panes only weakly, so classifyTab() and collectionView() return null once
  // the views are gone.
  classifyTab_ = table;
  collectionView_ = collection;
}

template <class Base>
void ClassifyPage<Base>::loadClassData() {
  auto self = std::dynamic_pointer_cast<ClassifyPage>(this->shared_from_this());
  core::Call(self, "app/goods/g_class")
      .onSuccess([self](const Value& answer) {
        const Value& data = sys::member(answer, "data");
        // If "data" is not an array, the list stays as it was, but the table still reloads and the
        // hook still runs.
        if (data.is_array()) {
          for (const Value& entry : data) {
            auto model = std::make_shared<ClassModel>();
            model->setValuesForKeysWithDictionary(entry);
            // Entries are appended to whatever is already in the list, so a second successful
            // answer adds the classes again. ClassifyVC only asks while the list is empty.
            self->classMtArray_.push_back(model);
          }
        }
        if (auto table = self->classifyTab()) table->reloadData();
        self->classDataDidLoad();
      })
      .send();
}

template <class Base>
void ClassifyPage<Base>::getGoodsDatabyClassid(const std::string& gcId) {
  auto self = std::dynamic_pointer_cast<ClassifyPage>(this->shared_from_this());
  core::Call(self, "app/goods/second_class", Value{{"gc_id", gcId}})
      .onSuccess([self, gcId](const Value& answer) {
        // The user has picked another class since: this answer is no longer wanted.
        if (gcId != self->selectedGcId_) return;
        // The lists are cleared only after the class check, so a stale answer leaves the right
        // pane as it was.
        self->defMtArray_.clear();
        self->collectionMtTitleArray_.clear();
        const Value& data = sys::member(answer, "data");
        if (data.is_array()) {
          for (const Value& entry : data) {
            std::vector<std::shared_ptr<GoodsModel>> goods;
            const Value& list = sys::member(entry, "goods");
            if (list.is_array()) {
              for (const Value& g : list) {
                auto model = std::make_shared<GoodsModel>();
                model->setValuesForKeysWithDictionary(g);
                goods.push_back(model);
              }
            }
            // Each entry gets its own inner list, empty when it has no "goods" array, so section i
            // here lines up with title i below.
            self->defMtArray_.push_back(std::move(goods));
          }
          // The second pass reads the same entries in the same order, so title i names goods
          // section i.
          for (const Value& entry : data) {
            auto title = std::make_shared<TitleModel>();
            title->setValuesForKeysWithDictionary(entry);
            self->collectionMtTitleArray_.push_back(title);
          }
        }
        if (auto view = self->collectionView()) view->reloadData();
      })
      .send();
}

template <class Base>
int ClassifyPage<Base>::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(classMtArray_.size());
}

template <class Base>
std::shared_ptr<ui::TableViewCell> ClassifyPage<Base>::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& ip) {
  // The cell class is registered lazily. The first dequeue returns null, the factory is
  // registered, and the dequeue is tried again.
  auto cell = table.dequeueReusableCell<ClassifyTabCell>(ClassifyTabCell::kReuseIdentifier);
  if (!cell) {
    table.registerNib(ClassifyTabCell::kReuseIdentifier, [](const std::string& id) {
      return std::make_shared<ClassifyTabCell>(ui::TableViewCellStyle::Default, id);
    });
    cell = table.dequeueReusableCell<ClassifyTabCell>(ClassifyTabCell::kReuseIdentifier);
  }
  // For a row outside the list, the cell keeps whatever text it had before.
  if (ip.row >= 0 && ip.row < static_cast<int>(classMtArray_.size())) {
    cell->configWithClassModel(*classMtArray_[ip.row]);
  }
  // The flag is set on every dequeue, so a reused row never carries over the lit state of an
  // earlier row. Only section 0 can be lit.
  cell->changeFlageby(ip.section == 0 && ip.row == selectRow_);
  return cell;
}

template <class Base>
double ClassifyPage<Base>::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ClassifyTabCell::kRowHeight;
}

template <class Base>
void ClassifyPage<Base>::didSelectRow(ui::TableView&, const ui::IndexPath& ip) {
  // Taps outside the list never reach the selectClassRow hook.
  if (ip.row < 0 || ip.row >= static_cast<int>(classMtArray_.size())) return;
  selectClassRow(ip.row);
}

template <class Base>
std::shared_ptr<ClassifyTabCell> ClassifyPage<Base>::visibleTabCell(int row) const {
  auto table = classifyTab();
  if (!table || row < 0) return nullptr;
  // Asks the table itself for the cell, not this data source. The cast gives null for a cell of
  // another class.
  return std::dynamic_pointer_cast<ClassifyTabCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
}

template <class Base>
int ClassifyPage<Base>::numberOfSections(ui::CollectionView&) {
  return static_cast<int>(defMtArray_.size());
}

template <class Base>
int ClassifyPage<Base>::numberOfItemsInSection(ui::CollectionView&, int section) {
  // A section outside the list counts as empty, which the item callbacks below rely on as their
  // bounds check.
  if (section < 0 || section >= static_cast<int>(defMtArray_.size())) return 0;
  return static_cast<int>(defMtArray_[section].size());
}

template <class Base>
std::shared_ptr<ui::CollectionViewCell> ClassifyPage<Base>::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                   const ui::IndexPath& ip) {
  auto cell = view.dequeueReusableCell<ClassifyCollectionCell>(ClassifyCollectionCell::kReuseIdentifier, ip);
  // Checking against numberOfItemsInSection also covers a bad section, since that yields 0 and the
  // tile is left as it was.
  if (cell && numberOfItemsInSection(view, ip.section) > ip.item()) {
    cell->configWithGoodsModel(*defMtArray_[ip.section][ip.item()]);
  }
  return cell;
}

template <class Base>
std::shared_ptr<ui::CollectionReusableView> ClassifyPage<Base>::viewForSupplementaryElement(ui::CollectionView& view,
                                                                                            const std::string& kind,
                                                                                            const ui::IndexPath& ip) {
  // Only section headers are served; any other supplementary kind gets null.
  if (kind != ui::kCollectionElementKindSectionHeader) return nullptr;
  auto head = std::dynamic_pointer_cast<HeadCollectionReusableView>(
      view.dequeueReusableSupplementaryView(kind, HeadCollectionReusableView::kReuseIdentifier, ip));
  if (!head) return nullptr;
  if (ip.section >= 0 && ip.section < static_cast<int>(collectionMtTitleArray_.size())) {
    if (auto label = head->headLab()) label->setText(collectionMtTitleArray_[ip.section]->gc_name());
  }
  if (auto control = head->control()) {
    // The tag is rewritten on every dequeue, so a reused header always reports its current section
    // to headclick.
    control->setTag(ip.section);
    screenparts::onTap(*control, std::dynamic_pointer_cast<ClassifyPage>(this->shared_from_this()),
                       "headclick:", &ClassifyPage::headclick);
  }
  return head;
}

template <class Base>
ui::Size ClassifyPage<Base>::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) {
  // The same 68 x 90 size as ClassifyCollectionCell's frame.
  return {68, 90};
}

template <class Base>
ui::Size ClassifyPage<Base>::referenceSizeForHeader(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
  return {ui::Screen::mainBounds().width(), 24};
}

template <class Base>
ui::EdgeInsets ClassifyPage<Base>::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
  return sectionInsets();
}

template <class Base>
void ClassifyPage<Base>::didSelectItem(ui::CollectionView& view, const ui::IndexPath& ip) {
  // Out-of-range taps do nothing.
  if (numberOfItemsInSection(view, ip.section) <= ip.item()) return;
  pushGoodsDetails(defMtArray_[ip.section][ip.item()]->goods_id());
}

template <class Base>
void ClassifyPage<Base>::pushGoodsList(const std::string& gcId, const std::string& goodsName) {
  CompositeVC::pushFrom(*this, gcId, goodsName);
}

template <class Base>
void ClassifyPage<Base>::pushGoodsDetails(const std::string& goodsId) {
  ShopingDetailsVC::pushFrom(*this, goodsId);
}

// The member definitions live only in this file, so these two bases are the only ones ClassifyPage
// can be built on.
template class ClassifyPage<ui::ViewController>;
template class ClassifyPage<screenparts::RootVC>;

}  // namespace catalogue
