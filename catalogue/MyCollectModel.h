#pragma once
// One favourite of the signed-in user.
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace catalogue {

class MyCollectModel {
 public:
  static std::shared_ptr<MyCollectModel> modelWithDic(const Value& dic);
  MyCollectModel() = default;
  explicit MyCollectModel(const Value& dic) { initWithDic(dic); }
  void initWithDic(const Value& dic);

  // Key-value filling: declared keys are set (in their text form), others ignored.
  void setValueForKey(const Value& value, const std::string& key);
  // Null for a key it does not declare.
  Value valueForKey(const std::string& key) const;

  const std::string& goods_id() const { return goods_id_; }
  const std::string& goods_name() const { return goods_name_; }
  const std::string& goods_price() const { return goods_price_; }
  const std::string& goods_salenum() const { return goods_salenum_; }
  const std::string& goods_image() const { return goods_image_; }
  const std::string& goods_commonid() const { return goods_commonid_; }

 private:
  std::string* field(const std::string& key);
  std::string goods_id_, goods_name_, goods_price_, goods_salenum_, goods_image_, goods_commonid_;
};

}  // namespace catalogue
