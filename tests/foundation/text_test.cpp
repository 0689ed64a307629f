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
      {"a\xFF" "b", "A\xEF\xBF\xBD" "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::upperCased(c.in), c.out) << c.in;
}

}  // namespace
