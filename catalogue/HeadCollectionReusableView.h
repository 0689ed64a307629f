#pragma once
// A section header of the categories page's right pane: the second-level class's name over a
// control that opens its goods list.
#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace catalogue {

class HeadCollectionReusableView : public ui::CollectionReusableView {
 public:
  static constexpr const char* kReuseIdentifier = "CLASSIFYCOLLECTIONHEAD";

  HeadCollectionReusableView();

  std::shared_ptr<ui::Label> headLab() const { return headLab_.lock(); }
  std::shared_ptr<ui::Control> control() const { return control_.lock(); }

 private:
  std::weak_ptr<ui::Label> headLab_;
  std::weak_ptr<ui::Control> control_;
};

}  // namespace catalogue
