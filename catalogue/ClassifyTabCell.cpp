#include "catalogue/ClassifyTabCell.h"

#include "platform/ui/Outline.h"

namespace catalogue {

ClassifyTabCell::ClassifyTabCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
  setFrame({0, 0, 78, kRowHeight});
  auto flag = std::make_shared<ui::View>(ui::Rect{0, 0, 3, kRowHeight});
  flag->setOutletName("selectFlagView");
  flag->setBackgroundColor(ui::Color::white());
  auto label = std::make_shared<ui::Label>(ui::Rect{6, 0, 70, kRowHeight});
  label->setOutletName("titleLabel");
  label->setFont(ui::Font::systemFont(13));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(textOffColor());
  contentView()->addSubview(flag);
  contentView()->addSubview(label);
  selectFlagView_ = flag;
  titleLabel_ = label;
}

void ClassifyTabCell::configWithClassModel(const ClassModel& model) {
  if (auto label = titleLabel()) label->setText(model.gc_name());
}

void ClassifyTabCell::changeFlageby(bool on) {
  flagOn_ = on;
  auto flag = selectFlagView();
  auto label = titleLabel();
  if (on) {
    if (flag) flag->setBackgroundColor(flagOnColor());
    if (label) label->setTextColor(flagOnColor());
  } else {
    if (flag) flag->setBackgroundColor(ui::Color::white());
    if (label) label->setTextColor(textOffColor());
  }
}

void ClassifyTabCell::describeOutline(ui::OutlineItem& item) const {
  TableViewCell::describeOutline(item);
  if (flagOn_) item.states.push_back("highlighted");
}

}  // namespace catalogue
