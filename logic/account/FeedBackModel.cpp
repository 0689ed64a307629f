/*
 * Fills a feedback type from an answer object: type_id is kept as the raw value and type_name as
 * text, and valueForKey reads both back.
 */
#include "logic/account/FeedBackModel.h"

namespace account {

void FeedBackModel::initWithDic(const Value& dic) {
  if (!dic.is_object()) return;
  if (auto it = dic.find("type_id"); it != dic.end()) type_id_ = *it;
  if (auto it = dic.find("type_name"); it != dic.end()) type_name_ = sys::textValue(*it);
}

Value FeedBackModel::valueForKey(const std::string& key) const {
  if (key == "type_id") return type_id_;
  if (key == "type_name") return type_name_;
  return nullptr;
}

}  // namespace account
