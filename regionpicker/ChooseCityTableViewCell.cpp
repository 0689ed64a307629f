/*
 * Builds the picker row in code: a screen-wide cell whose content view holds one 15-point label,
 * inset 15 points on each side.
 */
#include "regionpicker/ChooseCityTableViewCell.h"

#include "platform/ui/Screen.h"

namespace regionpicker {

ChooseCityTableViewCell::ChooseCityTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  const double w = ui::Screen::mainBounds().width();
  // The height 50 matches RegionStep::kRowHeight, which the step's delegate reports for every row.
  setFrame(ui::Rect(0, 0, w, 50));
  auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, w - 30, 50));
  label->setOutletName("cityName");
  label->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(label);
  cityName_ = label;
}

}  // namespace regionpicker
