#pragma once
// The user centre's masked phone number.
#include <string>

namespace account {

// The fourth to the seventh characters replaced by "****"; a text shorter than seven characters
// is returned as it is.
std::string maskedPhone(const std::string& phone);

}  // namespace account
