/*
 * Recognizes payment-result URLs, splits their query into percent-decoded pairs and passes the
 * result code and data object to the caller's handler; startPay only records its arguments.
 */
#include "platform/services/UnionPayClient.h"

#include <map>

#include "platform/foundation/Text.h"

namespace svc {

namespace {

// Pairs split on '&' and at their first '='. Empty pairs are skipped, a key without '=' maps to
// "", and a repeated key keeps its last value: "a=1&&b&a=2" gives {a:"2", b:""}.
std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> out;
  auto q = url.find('?');
  if (q == std::string::npos) return out;
  std::string query = url.substr(q + 1);
  size_t pos = 0;
  // The '<=' lets the last pair, after the final '&', be read; pos then passes the end and the
  // loop stops.
  while (pos <= query.size()) {
    auto amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    std::string pair = query.substr(pos, amp - pos);
    auto eq = pair.find('=');
    if (!pair.empty())
      out[sys::percentDecode(pair.substr(0, eq))] =
          eq == std::string::npos ? "" : sys::percentDecode(pair.substr(eq + 1));
    pos = amp + 1;
  }
  return out;
}

}  // namespace

UnionPayClient& UnionPayClient::shared() {
  static UnionPayClient client;
  return client;
}

bool UnionPayClient::handlePaymentResult(const std::string& url, const ResultHandler& handler) {
  auto scheme = url.find("://");
  // Only the 11 characters right after "://" are compared.
  bool isResult = scheme != std::string::npos && url.compare(scheme + 3, 11, "uppayresult") == 0;
  record("handlePaymentResult", {{"url", url}, {"isResult", isResult}});
  if (!isResult) return false;
  auto query = queryOf(url);
  // A result without a code counts as "fail"; data that does not parse to a JSON object leaves
  // data empty.
  std::string code = query.count("code") ? query["code"] : "fail";
  Value data = Value::object();
  if (query.count("data")) {
    Value parsed = sys::parseValue(query["data"]);
    if (parsed.is_object()) data = parsed;
  }
  if (handler) handler(code, data);
  return true;
}

bool UnionPayClient::startPay(const std::string& tn, const std::string& scheme, const std::string& mode,
                              const std::shared_ptr<ui::ViewController>& presenter) {
  record("startPay", {{"tn", tn}, {"scheme", scheme}, {"mode", mode}, {"hasPresenter", presenter != nullptr}});
  return true;
}

}  // namespace svc
