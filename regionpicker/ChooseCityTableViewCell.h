#pragma once
// The row of every region picker step: one label with the entry's name.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace regionpicker {

class ChooseCityTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ChooseCityTableViewCell";

  explicit ChooseCityTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> cityName() const { return cityName_.lock(); }

 private:
  std::weak_ptr<ui::Label> cityName_;
};

}  // namespace regionpicker
