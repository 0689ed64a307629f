#pragma once
// A row of the categories page's left table: the class name and a flag that marks the picked class.
#include <memory>

#include "logic/catalogue/ClassModel.h"
#include "platform/ui/TableView.h"

namespace catalogue {

class ClassifyTabCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CLASSIFYTABCELL";
  static constexpr double kRowHeight = 36;

  explicit ClassifyTabCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<ui::View> selectFlagView() const { return selectFlagView_.lock(); }

  void configWithClassModel(const ClassModel& model);
  // On: flag and text orange; off: white flag, dark text.
  void changeFlageby(bool on);

  bool isFlagOn() const { return flagOn_; }

  // The picked class's row says "highlighted".
  void describeOutline(ui::OutlineItem& item) const override;

 private:
  bool flagOn_ = false;
  std::weak_ptr<ui::Label> titleLabel_;
  std::weak_ptr<ui::View> selectFlagView_;
};

}  // namespace catalogue
