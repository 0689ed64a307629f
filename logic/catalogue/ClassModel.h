#pragma once
// A top-level goods class of the categories page.
#include <string>

#include "logic/core/model/RootModel.h"

namespace catalogue {

class ClassModel : public core::RootModel {
 public:
  ClassModel() : RootModel({"gc_id", "gc_name", "def"}) {}

  std::string gc_id() const { return textForKey("gc_id"); }
  std::string gc_name() const { return textForKey("gc_name"); }
  // Kept as it comes; nothing reads it.
  const Value& def() const { return valueForKey("def"); }
};

}  // namespace catalogue
