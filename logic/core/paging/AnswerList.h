#pragma once
// The list a paged answer carries, and the models made from it.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace core {

// The list at <key> of an object; anything that is not a list reads as an empty list.
const Value& memberList(const Value& object, const std::string& key);
// The list at "data".<key>, read the same way.
const Value& answerList(const Value& answer, const std::string& key);

// Appends a model made by `make` for each entry of `list`. Nothing is reserved: push_back's own
// growth keeps rows appended list by list from being moved more than a bounded number of times.
template <class Model, class Make>
void appendModels(std::vector<std::shared_ptr<Model>>& rows, const Value& list, const Make& make) {
  for (const Value& entry : list) rows.push_back(make(entry));
}

}  // namespace core
