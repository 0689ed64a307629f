/*
 * Masks a phone number: an 11-character one keeps its first three and last four.
 */
#include "logic/account/PhoneMask.h"

#include "platform/foundation/Text.h"

namespace account {

std::string maskedPhone(const std::string& phone) {
  if (sys::textLength(phone) < 7) return phone;
  return sys::replaceRange(phone, 3, 4, "****");
}

}  // namespace account
