#pragma once
// Fetching a batch of addresses over HTTP at once, as the importer sees it:
// each request ends with the answer it got or with the reason why none
// came, in words a user can act on. The adapter (curl_fetcher.h) runs the
// requests side by side; tests and the importer see only this.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xav::http {

struct Request {
  std::string url;  // http:// or https:// only
};

struct Result {
  // A 2xx answer whose whole body came, within the size limit.
  bool ok = false;
  // The status of the last answer; 0 when no answer came.
  long status = 0;
  // The body of the last answer, also of a failed one (an error page, or
  // what came before the connection broke), so that it can be kept.
  std::string body;
  // Why the request failed, in words ("connection refused", "HTTP 503",
  // "certificate refused (...)"); empty when ok.
  std::string failure;
  // How many times the request was sent (1 to the settings' limit).
  int tries = 0;
};

// How one request stands while a batch runs.
struct RequestProgress {
  // The body of the current try as far as it has come; the whole body once
  // finished. Valid only during the call.
  std::string_view body;
  int tries = 0;
  bool finished = false;
};

// Called on the thread that called FetchAll, between its waits, whenever a
// request has received bytes or finished: one entry per request, in the
// order of the batch.
using ProgressCallback = std::function<void(std::span<const RequestProgress>)>;

class Fetcher {
 public:
  virtual ~Fetcher() = default;
  // Fetches every request and returns one result per request, in the order
  // of the batch. Never throws for what the network or a server does; only
  // for a failure of the machinery itself (out of memory, no handle).
  virtual std::vector<Result> FetchAll(std::span<const Request> requests, const ProgressCallback& progress = {}) = 0;
};

}  // namespace xav::http
