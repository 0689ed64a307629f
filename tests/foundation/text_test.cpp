#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

namespace {

// ASCII is mapped on its own; everything else keeps ICU's root-locale mapping, also next to ASCII.
TEST(UpperCasedTest, MapsEveryScriptAsTheRootLocaleDoes) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abcxyz-ABC_09~{}", "ABCXYZ-ABC_09~{}"},
      {"goods_name化肥order", "GOODS_NAME化肥ORDER"},
      {"straße", "STRASSE"},
      {"éa\xCC\x81z", "ÉA\xCC\x81Z"},
      {"ǆemal ﬁn", "ǄEMAL FIN"},
      {"σας", "ΣΑΣ"},
      {"a\xFF"
       "b",
       "A\xEF\xBF\xBD"
       "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::upperCased(c.in), c.out) << c.in;
}

// Pictures, the payment page and stored avatars accept only http(s) addresses that name a host.
TEST(IsWebAddressTest, AcceptsOnlyHttpAddressesWithAHost) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://127.0.0.1:8080/upload/a.jpg", true},
      {"HTTPS://shop.example.com", true},
      {"http://user:pw@host/x", true},
      {"http://[::1]:80/x", true},
      {"http://x", true},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/x", false},
      {"http://host:8o/x", false},
      {"https://user@/x", false},
      {"ftp://host/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"x", false},
      {"", false},
  };
  for (const auto& [url, web] : cases) EXPECT_EQ(sys::isWebAddress(url), web) << url;
}

}  // namespace
