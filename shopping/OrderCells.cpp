/*
 * Builds the order-list cells in code. WaiteSendCell lays out one goods' image, name, count and
 * time. MenyGoodsCell puts a table inside backView, turns it a quarter turn so its rows run
 * sideways, and acts as that table's own data source and delegate over a copy of the goods.
 * Tapping an image in the strip pushes that goods' page onto the owner given to create.
 */
#include "shopping/OrderCells.h"

#include <numbers>

#include "catalogue/ShopingDetailsVC.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screenparts/GHControl.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace shopping {

WaiteSendCell::WaiteSendCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  // On a 375-wide screen, the name runs from x 82 to 363 over two lines, and the right-aligned
  // time runs from 203 to 363 beneath it.
  setFrame(ui::Rect(0, 0, w, kRowHeight));
  auto content = contentView();

  screenparts::addPart<ui::ImageView>(*content, shopImage_, "shopImage", ui::Rect(12, 8, 60, 60))
      ->setContentMode(ui::ContentMode::ScaleAspectFit);
  screenparts::addLabel(*content, shopName_, "shopName", ui::Rect(82, 8, w - 94, 36),
                        {.font = ui::Font::systemFont(14), .lines = 2});
  screenparts::addLabel(*content, shopNum_, "shopNum", ui::Rect(82, 48, 60, 20),
                        {.font = ui::Font::systemFont(13), .color = screenparts::kCaptionText});
  screenparts::addLabel(
      *content, shopTime_, "shopTime", ui::Rect(w - 172, 48, 160, 20),
      {.font = ui::Font::systemFont(12), .color = screenparts::kFaintText, .alignment = ui::TextAlignment::Right});
  awakeFromNib();
}

// awakeFromNib needs shared_from_this, so it runs here after make_shared; the constructor alone
// leaves the cell without a strip.
std::shared_ptr<MenyGoodsCell> MenyGoodsCell::create(std::weak_ptr<ui::ViewController> owner) {
  auto cell = std::make_shared<MenyGoodsCell>();
  cell->setOwner(std::move(owner));
  cell->awakeFromNib();
  return cell;
}

MenyGoodsCell::MenyGoodsCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame(ui::Rect(0, 0, w, WaiteSendCell::kRowHeight));
  // backView clips its children, which hides the part of the strip that runs past the cell's right
  // edge.
  screenparts::addPart<ui::View>(*contentView(), backView_, "backView", ui::Rect(0, 0, w, WaiteSendCell::kRowHeight))
      ->setClipsToBounds(true);
}

void MenyGoodsCell::awakeFromNib() {
  auto back = backView();
  // Runs only once: a missing backView or an existing strip stops it.
  if (!back || specialTableView_) return;
  dataMutArray_.clear();
  const double bw = back->frame().width();
  const double bh = back->frame().height();
  // The strip is made 70 wide and bw + 50 long, then centred and turned a quarter turn, so it lies
  // across the cell. At a bw of 375 it reaches 425 points, 50 beyond the clipped edge, and it is
  // 70 tall around the middle of the 77-point row.
  auto strip = std::make_shared<ui::TableView>(ui::Rect(0, 0, 70, bw + 50), ui::TableViewStyle::Plain);
  strip->setOutletName("specialTableView");
  // The cell lives as long as its strip; the table holds its data source and delegate weakly.
  auto self = std::static_pointer_cast<MenyGoodsCell>(shared_from_this());
  strip->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));
  strip->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
  strip->setCenter(ui::Point{(bw + 50) / 2, bh / 2});
  strip->setTransform(ui::Transform::rotation(-std::numbers::pi / 2));
  strip->setShowsVerticalScrollIndicator(false);
  strip->setBackgroundColor(ui::Color::white());
  strip->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  back->addSubview(strip);
  screenparts::GHControl::setExtraCellLineHidden(*strip);
  specialTableView_ = strip;
}

void MenyGoodsCell::modelWithArray(const OrderGoods& goods) {
  dataMutArray_ = goods;
  if (specialTableView_) specialTableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> MenyGoodsCell::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
  auto cell = table.dequeueReusableCellWithIdentifier(kStripReuseIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kStripReuseIdentifier);
  auto content = cell->contentView();
  while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
  // Old subviews are removed first so images do not pile up on reused cells, and the content is
  // turned back a quarter turn so each image stands upright in the rotated strip.
  content->setTransform(ui::Transform::rotation(std::numbers::pi / 2));
  auto image = std::make_shared<ui::ImageView>(ui::Rect(7, 5, 60, 60));
  image->setOutletName("goodsImage");
  // Rows past the end of the copied goods get an empty image view.
  if (ip.row >= 0 && ip.row < static_cast<int>(dataMutArray_.size())) {
    ui::ImageLoader::shared().load(image, dataMutArray_[static_cast<size_t>(ip.row)]->goods_image(), "商品默认图");
  }
  content->addSubview(image);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

void MenyGoodsCell::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
  ui::animate(0.3, [&table, ip] { table.deselectRowAtIndexPath(ip, true); });
  if (ip.row < 0 || ip.row >= static_cast<int>(dataMutArray_.size())) return;
  auto owner = owner_.lock();
  // No page is pushed once the owner is gone.
  if (owner) catalogue::ShopingDetailsVC::pushFrom(*owner, dataMutArray_[static_cast<size_t>(ip.row)]->goods_id());
}

}  // namespace shopping
