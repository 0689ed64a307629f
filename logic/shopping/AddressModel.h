/*
 * Wraps one address object from the back end. The constructor hands its six keys to RootModel, and
 * each getter reads its key back as text through textForKey.
 */
#pragma once
// One receiving address as the back end describes it.
#include <string>

#include "logic/core/model/RootModel.h"

namespace shopping {

class AddressModel : public core::RootModel {
 public:
  AddressModel() : RootModel({"address", "address_id", "area_info", "mob_phone", "member_name", "true_name"}) {}

  std::string address() const { return textForKey("address"); }
  std::string address_id() const { return textForKey("address_id"); }
  std::string area_info() const { return textForKey("area_info"); }
  std::string mob_phone() const { return textForKey("mob_phone"); }
  std::string member_name() const { return textForKey("member_name"); }
  std::string true_name() const { return textForKey("true_name"); }
};

}  // namespace shopping
