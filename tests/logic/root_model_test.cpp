/*
 * Checks that a model built on core::RootModel with three declared keys takes only those keys from
 * a dictionary, keeps each value's type, and leaves everything unchanged when given something that
 * is not a dictionary.
 */
#include <gtest/gtest.h>

#include "logic/core/model/RootModel.h"

namespace {

class ThingModel : public core::RootModel {
 public:
  ThingModel() : RootModel({"goods_id", "goods_name", "store_id"}) {}
};

TEST(RootModelTest, FillsDeclaredKeysAsTheyComeAndIgnoresTheRest) {
  ThingModel m;
  m.setValuesForKeysWithDictionary(
      Value{{"goods_id", 12}, {"goods_name", "大米"}, {"store_id", nullptr}, {"unknown", "x"}, {"list", {1, 2}}});
  EXPECT_EQ(m.valueForKey("goods_id"), 12);  // a number stays a number
  EXPECT_EQ(m.textForKey("goods_id"), "12");
  EXPECT_EQ(m.textForKey("goods_name"), "大米");
  EXPECT_TRUE(m.valueForKey("store_id").is_null());
  // A null value reads back as empty text rather than as a failure.
  EXPECT_EQ(m.textForKey("store_id"), "");
  EXPECT_FALSE(m.declares("unknown"));
  EXPECT_TRUE(m.valueForKey("unknown").is_null());
  m.setValuesForKeysWithDictionary(Value::array({1, 2}));  // not a dictionary: nothing changes
  EXPECT_EQ(m.textForKey("goods_name"), "大米");
}

}  // namespace
