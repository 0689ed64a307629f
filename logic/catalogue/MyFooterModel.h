#pragma once
// One footprint: a goods the signed-in user has looked at.
#include <memory>

#include "logic/catalogue/GoodsRecordModel.h"

namespace catalogue {

class MyFooterModel : public GoodsRecordModel {
 public:
  static std::shared_ptr<MyFooterModel> modelWithDic(const Value& dic) { return std::make_shared<MyFooterModel>(dic); }
  MyFooterModel() = default;
  explicit MyFooterModel(const Value& dic) { initWithDic(dic); }
};

}  // namespace catalogue
