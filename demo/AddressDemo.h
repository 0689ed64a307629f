#pragma once
// The demo account's receiving address: "app/address/get_user_address" and the editor's save
// "App/address/edit_address" (a section of DemoSections.def).
#include "platform/foundation/Value.h"

namespace demo {

class DemoBackend;
struct DemoUser;

// The address the demo account starts with: receiver, phone, street address, the region down
// to the village (ids and names under the save's keys) and "area_info".
Value initialDemoAddress();

// The address a registration gives its account: its name, contact phone, region and address.
Value registeredAddress(const DemoUser& user);

void installAddress(DemoBackend& demo);

}  // namespace demo
