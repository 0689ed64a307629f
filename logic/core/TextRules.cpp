/*
 * Form checks made by whole-text pattern matches.
 */
#include "logic/core/TextRules.h"

#include "platform/foundation/Text.h"

namespace core {

bool isMainlandMobile(const std::string& text) {
  // The length check comes first, so only texts that sys::textLength counts as eleven reach the
  // patterns. Each pattern wants a 1, a listed second and third digit, then eight digits.
  if (sys::textLength(text) != 11) return false;
  static const char* const patterns[] = {
      "^[1]{1}(([3]{1}[4-9]{1})|([5]{1}[012789]{1})|([8]{1}[2378]{1})|([4]{1}[7]{1}))[0-9]{8}$",
      "^[1]{1}(([3]{1}[0-2]{1})|([4]{1}[5]{1})|([5]{1}[56]{1})|([8]{1}[56]{1}))[0-9]{8}$",
      "^[1]{1}(([3]{1}[3]{1})|([5]{1}[3]{1})|([8]{1}[09]{1}))[0-9]{8}$",
  };
  for (const char* p : patterns)
    if (sys::matchesWhole(text, p)) return true;
  return false;
}

bool isChineseName(const std::string& text) {
  if (text.empty()) return false;
  return sys::matchesWhole(text, "^[一-龥]+$");
}

}  // namespace core
