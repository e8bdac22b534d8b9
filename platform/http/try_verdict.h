#pragma once
// What one try of a request came to, from plain values that libcurl
// reports: a success, another try after a pause, or a failure, with the
// reason in a user's words. Kept apart from the transfers so that every
// outcome can be checked, also those that a test cannot cause on this
// machine (no route to host, a name that is not found).
#include <chrono>
#include <string>

#include "platform/http/fetch_settings.h"

namespace xav::http {

// How a try ended.
struct TryEnd {
  int curl_code = 0;             // the transfer's CURLcode
  int os_errno = 0;              // CURLINFO_OS_ERRNO: the system's reason for a failed connection
  long status = 0;               // CURLINFO_RESPONSE_CODE: 0 when no answer came
  bool request_sent = false;     // the connection stood and the request went out
  bool body_too_large = false;   // the body outgrew the settings' limit
  long retry_after_seconds = 0;  // CURLINFO_RETRY_AFTER: 0 when not asked
  std::string detail;            // libcurl's error text, when it gave one
};

struct TryVerdict {
  enum class Kind { kSuccess, kRetry, kFailure };
  Kind kind = Kind::kFailure;
  // Why the try failed (for kRetry too: what the try came to); empty for a
  // success.
  std::string words;
  // For kRetry: how long to wait before the next try.
  std::chrono::milliseconds pause{0};
};

// tries: the tries made so far, this one included (1 for the first).
TryVerdict JudgeTry(const TryEnd& end, int tries, const FetchSettings& settings);

}  // namespace xav::http
