/*
 * Builds a left-table row 78 wide and 36 high, with a 3-point flag strip at the left and a centred
 * class name. It switches both colours with the picked state and records that state for the
 * outline.
 */
#include "catalogue/ClassifyTabCell.h"

#include "platform/ui/Outline.h"
#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

namespace catalogue {

ClassifyTabCell::ClassifyTabCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  // 78 is the width of the categories page's left pane.
  setFrame({0, 0, 78, kRowHeight});
  auto& content = *contentView();
  screenparts::addPart<ui::View>(content, selectFlagView_, "selectFlagView", ui::Rect{0, 0, 3, kRowHeight})
      ->setBackgroundColor(ui::Color::white());
  screenparts::addLabel(
      content, titleLabel_, "titleLabel", ui::Rect{6, 0, 70, kRowHeight},
      {.font = ui::Font::systemFont(13), .color = screenparts::kCategoryText, .alignment = ui::TextAlignment::Center});
}

void ClassifyTabCell::configWithClassModel(const ClassModel& model) {
  if (auto label = titleLabel()) label->setText(model.gc_name());
}

void ClassifyTabCell::changeFlageby(bool on) {
  // The state is stored before the colours change, so describeOutline reports it even when the
  // flag or label is gone.
  flagOn_ = on;
  auto flag = selectFlagView();
  auto label = titleLabel();
  if (on) {
    if (flag) flag->setBackgroundColor(screenparts::kCategoryOrange);
    if (label) label->setTextColor(screenparts::kCategoryOrange);
  } else {
    if (flag) flag->setBackgroundColor(ui::Color::white());
    if (label) label->setTextColor(screenparts::kCategoryText);
  }
}

void ClassifyTabCell::describeOutline(ui::OutlineItem& item) const {
  // The base item is filled first, and "highlighted" is added on top of its states.
  TableViewCell::describeOutline(item);
  if (flagOn_) item.states.push_back("highlighted");
}

}  // namespace catalogue
