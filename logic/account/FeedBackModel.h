#pragma once
// One feedback type of "app/Feedback/get_opiniontype": its id (a number) and its name.
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace account {

class FeedBackModel {
 public:
  FeedBackModel() = default;
  // Fills the declared keys from an answer object; other keys and non-objects are ignored.
  explicit FeedBackModel(const Value& dic) { initWithDic(dic); }
  static std::shared_ptr<FeedBackModel> modelWithDic(const Value& dic) { return std::make_shared<FeedBackModel>(dic); }
  void initWithDic(const Value& dic);

  const Value& type_id() const { return type_id_; }
  void setType_id(const Value& v) { type_id_ = v; }
  const std::string& type_name() const { return type_name_; }
  void setType_name(const std::string& v) { type_name_ = v; }

  // A declared key's value; null for any other key.
  Value valueForKey(const std::string& key) const;

 private:
  Value type_id_;
  std::string type_name_;
};

}  // namespace account
