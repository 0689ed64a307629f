#pragma once
// What a finished transfer's answer means for the call, and the failure texts a caller is shown.
// Included by the .cpp files of platform/net only.
#include <curl/curl.h>

namespace sys {
struct HttpError;
}

namespace sys::http {

struct Outcome;
struct Transfer;

// Turns a finished transfer into its outcome, on the transfer thread: status and content type
// only. The body is only kept when curl succeeded; decoding it is left to decode().
Outcome judge(Transfer& t, CURLcode result);

// Decodes an accepted body, off the transfer thread. JSON nested deeper than kMaxValueDepth is
// handed over as a discarded value: the caller refuses it as it refuses any answer it cannot use.
void decode(Outcome& o);

// The failure of a call that had no answer within its time-out.
HttpError timedOut();

}  // namespace sys::http
