#pragma once
// A goods entry of the signed-in user's own lists (favourites, footprints), kept as text.
#include <string>

#include "platform/foundation/Value.h"

namespace catalogue {

class GoodsRecordModel {
 public:
  virtual ~GoodsRecordModel() = default;
  void initWithDic(const Value& dic);

  // Key-value filling: declared keys are set (in their text form), others ignored.
  void setValueForKey(const Value& value, const std::string& key);
  // Null for a key it does not declare.
  Value valueForKey(const std::string& key) const;

  const std::string& goods_id() const { return goods_id_; }
  const std::string& goods_name() const { return goods_name_; }
  const std::string& goods_price() const { return goods_price_; }
  const std::string& goods_image() const { return goods_image_; }
  const std::string& goods_commonid() const { return goods_commonid_; }

 protected:
  GoodsRecordModel() = default;
  GoodsRecordModel(const GoodsRecordModel&) = default;
  GoodsRecordModel& operator=(const GoodsRecordModel&) = default;
  // The member of a declared key, or nullptr.
  virtual std::string* field(const std::string& key);

 private:
  std::string goods_id_, goods_name_, goods_price_, goods_image_, goods_commonid_;
};

}  // namespace catalogue
