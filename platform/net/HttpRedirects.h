#pragma once
// Where a call's requests may go: its origin, and the redirects it follows itself. Included by
// the .cpp files of platform/net only.
#include <curl/curl.h>

#include <string>

namespace sys::http {

struct Transfer;

// "scheme://host:port" of an address, lower-cased, with the scheme's port when none is given;
// "" when it does not parse.
std::string originOf(const char* url);

// Takes the redirect a finished request of a call kept to its origin answered with, if any,
// deciding from its address alone. Within the origin, sets the same handle up for the next request
// with libcurl's default method rules (any 3xx with a Location is followed; a 301, 302 or 303
// turns a POST into a GET without its body, any other keeps it) and answers true. Elsewhere, or
// past kMaxRedirects, the transfer ends there, with why in `t` or `result`.
bool followRedirect(Transfer& t, CURLcode& result);

}  // namespace sys::http
