#pragma once
// A second-level goods class: a section header of the categories page.
#include <string>

#include "logic/core/model/RootModel.h"

namespace catalogue {

class TitleModel : public core::RootModel {
 public:
  TitleModel() : RootModel({"gc_id", "gc_name"}) {}

  std::string gc_id() const { return textForKey("gc_id"); }
  std::string gc_name() const { return textForKey("gc_name"); }
};

}  // namespace catalogue
