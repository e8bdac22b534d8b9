#pragma once
// The fetcher over libcurl's multi interface: every request of a batch is
// under way at once (up to the settings' max_parallel), so a batch takes
// about as long as its slowest request. Certificates are checked against
// the system's store or the settings' CA file; proxies come from the usual
// environment variables (http_proxy, HTTPS_PROXY, NO_PROXY ...), as libcurl
// reads them; gzip and the other encodings libcurl knows are accepted.
// Redirects are followed (five at most), never from https to http, and
// only to http and https addresses.
#include "platform/http/fetch_settings.h"
#include "platform/http/fetcher.h"

namespace xav::http {

class CurlFetcher final : public Fetcher {
 public:
  explicit CurlFetcher(FetchSettings settings);

  std::vector<Result> FetchAll(std::span<const Request> requests, const ProgressCallback& progress = {}) override;

 private:
  FetchSettings settings_;
};

}  // namespace xav::http
