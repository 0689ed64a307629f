#pragma once
// Checks of typed texts that forms share; GHControl's lengalPhoneNumber and validateIdentityCard
// answer with these.
#include <string>

namespace core {

// A mainland mobile number: eleven digits with one of the carriers' prefixes.
bool isMainlandMobile(const std::string& text);
// Not empty, and Chinese characters only.
bool isChineseName(const std::string& text);

}  // namespace core
