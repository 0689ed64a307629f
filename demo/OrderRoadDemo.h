#pragma once
// The demo back end's order road: the confirmation ("app/goods/confirm"), placing
// ("app/order/index"), the payment page address ("app/pay") and the payment web pages.
//
// The goods of a confirmation or an order come from the shared cart ("cart_ids"), from the
// catalogue ("goods_id" and "goods_num" of a buy-now) or from an earlier order ("pay_sn" of a
// buy-again). Placing adds one order per store in state "10", all with one new pay serial number,
// to the front of the shared orders, and removes the settled cart lines. The payment page's
// "确认支付" link pays the orders of its pay serial number (state "20") and shows a page whose
// link leads to the return address, origin + "/index.php/app/Return/success". Orders no longer
// awaiting payment are neither paid nor cancelled: the answer, and the payment pages, say their
// state instead.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace demo {

class DemoBackend;
struct ShopState;

// The orders of a pay serial number (none for an empty one); with the demo's mutex held.
std::vector<Value*> ordersOfPaySn(ShopState& shop, const std::string& paySn);
// Empty while one of the orders awaits payment; otherwise what their state is ("订单已支付",
// "订单已取消", ...), the answer to paying or cancelling them.
std::optional<std::string> notAwaitingPayment(const std::vector<Value*>& orders);

// GET <origin>/demo/pay/page?pay_sn=N&key=K: the payment page "app/pay" gives (K: the account's
// page key).
inline constexpr const char* kPayPagePath = "/demo/pay/page";
// GET <origin>/demo/pay/done?pay_sn=N&key=K: pays and links to the return address.
inline constexpr const char* kPayDonePath = "/demo/pay/done";
inline constexpr const char* kPayReturnPath = "/index.php/app/Return/success";

// Sections of DemoSections.def: the confirmation and placing; the payment address and pages.
void installOrderRoad(DemoBackend& demo);
void installPayment(DemoBackend& demo);

}  // namespace demo
