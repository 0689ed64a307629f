/*
 * Turns an order's optional fields into the text the payment client reads, and draws random trade
 * numbers from OpenSSL.
 */
#include "logic/shopping/AlipayOrder.h"

#include <openssl/rand.h>

#include <utility>

namespace shopping {

std::optional<std::string> Order::description() const {
  // The array fixes the output order; for example, only partner "P" and seller "S" set gives
  // partner="P"&seller_id="S".
  const std::pair<const char*, const std::optional<std::string>*> pairs[] = {
      {"partner", &partner_},          {"seller_id", &seller_},
      {"out_trade_no", &tradeNO_},     {"subject", &productName_},
      {"body", &productDescription_},  {"total_fee", &amount_},
      {"notify_url", &notifyURL_},     {"service", &service_},
      {"payment_type", &paymentType_}, {"_input_charset", &inputCharset_},
      {"it_b_pay", &itBPay_},          {"show_url", &showUrl_},
      {"sign_date", &rsaDate_},        {"app_id", &appID_},
  };
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!*value) continue;
    // A single value holding a double quote discards the whole text, not just its own pair.
    if ((*value)->find('"') != std::string::npos) return std::nullopt;
    // Only the partner's pair goes without an ampersand in front.
    if (value != &partner_) out += '&';
    out += key;
    out += "=\"";
    out += **value;
    out += '"';
  }
  return out;
}

std::string generateTradeNO() {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out;
  while (out.size() < 15) {
    unsigned char byte = 0;
    // A failed draw is simply retried, so every character still comes from the random source.
    if (RAND_bytes(&byte, 1) != 1) continue;
    if (byte >= 252) continue;  // 252 = 7 × 36: no value is more likely than another
    out += kAlphabet[byte % 36];
  }
  return out;
}

}  // namespace shopping
