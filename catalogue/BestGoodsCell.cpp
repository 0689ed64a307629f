/*
 * Lays out a table row of fixed height across the main screen's width and fills its parts from a
 * HomeModel. The picture takes the left 90 points. Text starts at x 100, and the price and sales
 * labels split the remaining width. The rating is drawn as a grey star strip with a lit strip on
 * top, narrowed to the rating.
 */
#include "catalogue/BestGoodsCell.h"

#include <vector>
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

BestGoodsCell::BestGoodsCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  setFrame({0, 0, w, kRowHeight});
  auto& content = *contentView();
  // The cell keeps only weak pointers to its parts, so each getter can return null, and
  // configWithHomemodel checks every one before using it.
  screenparts::addPart<ui::ImageView>(content, goods_image_, "goods_image", ui::Rect{10, 8, 80, 80});
  screenparts::addLabel(content, goods_name_, "goods_name", ui::Rect{100, 8, w - 110, 20},
                        {.font = ui::Font::systemFont(14)});
  screenparts::addPart<ui::View>(content, startView_, "startView", ui::Rect{100, 34, kStarsWidth, kStarsHeight});
  screenparts::addLabel(content, goods_price_, "goods_price", ui::Rect{100, 60, (w - 110) / 2, 20},
                        {.font = ui::Font::systemFont(14), .color = screenparts::kShopOrange});
  // Each of the two bottom labels is (w - 110) / 2 wide. On a 375-point screen that is 132.5, so
  // the price sits at x 100 and the sales at x 232.5.
  screenparts::addLabel(content, goods_salenum_, "goods_salenum", ui::Rect{100 + (w - 110) / 2, 60, (w - 110) / 2, 20},
                        {.font = ui::Font::systemFont(12), .color = ui::Color::grey()});
}

float BestGoodsCell::starsWidth(const std::string& rating) {
  // Each star is 84 / 5 = 16.8 points wide. For example, a rating text of "3.5" gives 16.8 * 3.5 =
  // 58.8 points of lit stars.
  return static_cast<float>(kStarsWidth) / 5.0f * static_cast<float>(sys::doubleValueOfText(rating));
}

void BestGoodsCell::configWithHomemodel(const HomeModel& model) {
  if (auto image = goods_image()) ui::ImageLoader::shared().load(image, model.goods_image(), "");
  if (auto name = goods_name()) name->setText(model.goods_name());
  if (auto price = goods_price()) price->setText("¥" + model.goods_price());
  if (auto sales = goods_salenum()) sales->setText(model.goods_salenum());

  auto stars = startView();
  if (!stars) return;
  // Grey stars below, the coloured ones above cut to the rating. A reused row drops the stars of
  // its earlier goods first, which would otherwise show through.
  for (const auto& old : std::vector<std::shared_ptr<ui::View>>(stars->subviews())) old->removeFromSuperview();
  auto grey = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kStarsWidth, kStarsHeight});
  grey->setImage(ui::Image::named("星星灰.png"));
  // With left content mode, clipping the lit strip's frame narrower cuts stars off its right end
  // and keeps the left ones in place.
  grey->setContentMode(ui::ContentMode::Left);
  auto lit = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kStarsWidth, kStarsHeight});
  lit->setImage(ui::Image::named("星星.png"));
  lit->setContentMode(ui::ContentMode::Left);
  lit->setClipsToBounds(true);
  stars->addSubview(grey);
  stars->addSubview(lit);
  // The lit strip is created full width and only narrowed here, after both strips are added, to
  // the width derived from the model's rating.
  lit->setFrame({0, 0, starsWidth(model.evaluation_good_star()), kStarsHeight});
}

}  // namespace catalogue
