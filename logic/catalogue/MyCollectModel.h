/*
 * A favourite: the shared goods record fields plus a sales count. initWithDic runs in this class's
 * constructor body, so the overridden field is already in effect there and goods_salenum gets
 * filled.
 */
#pragma once
// One favourite of the signed-in user.
#include <memory>
#include <string>

#include "logic/catalogue/GoodsRecordModel.h"

namespace catalogue {

class MyCollectModel : public GoodsRecordModel {
 public:
  static std::shared_ptr<MyCollectModel> modelWithDic(const Value& dic) {
    return std::make_shared<MyCollectModel>(dic);
  }
  MyCollectModel() = default;
  explicit MyCollectModel(const Value& dic) { initWithDic(dic); }

  const std::string& goods_salenum() const { return goods_salenum_; }

 protected:
  std::string* field(const std::string& key) override;

 private:
  std::string goods_salenum_;
};

}  // namespace catalogue
