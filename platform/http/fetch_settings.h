#pragma once
// What a fetch is allowed: its timeouts, tries, size limit, the number of
// requests under way at once, the certificates it trusts and the name it
// gives itself. The defaults are the program's; the environment and the
// command line change some of them (MakeFetchSettings).
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xav::http {

struct FetchSettings {
  // Sent as the User-Agent header; the service asks every program to name
  // itself.
  std::string user_agent;
  // A file of CA certificates (PEM) that replaces the system's store; empty:
  // the system's store.
  std::string ca_file;
  // Until the connection (and its TLS handshake) stands, and for the whole
  // request, each try alike.
  std::chrono::seconds connect_timeout{10};
  std::chrono::seconds request_timeout{30};
  // Tries of one request: after a failed connection, a connection broken in
  // the middle of a body, HTTP 429 or any 5xx, the request is sent again
  // after a pause that doubles each time, from first_pause; a 429's
  // Retry-After (in seconds) replaces the pause when it asks for no more
  // than longest_retry_after, and ends the tries when it asks for more.
  int max_tries = 3;
  std::chrono::milliseconds first_pause{1000};
  std::chrono::seconds longest_retry_after{60};
  // More body than this is a failure ("response too large").
  std::size_t max_body_bytes = std::size_t{16} << 20;
  // Requests under way at once; the others wait for a place.
  std::size_t max_parallel = 10;
};

// The variable that replaces both timeouts, in whole seconds.
inline constexpr std::string_view kTimeoutVariable = "XAVCIS_FETCH_TIMEOUT";
inline constexpr int kLongestTimeoutSeconds = 600;

// The environment a fetch reads: an unset or empty variable is absent.
struct FetchEnvironment {
  std::optional<std::string> timeout;         // XAVCIS_FETCH_TIMEOUT
  std::optional<std::string> ssl_cert_file;   // SSL_CERT_FILE
  std::optional<std::string> curl_ca_bundle;  // CURL_CA_BUNDLE
};

// This process's environment.
FetchEnvironment ReadFetchEnvironment();

// Whole seconds from 1 to kLongestTimeoutSeconds, digits only; anything
// else is nothing.
std::optional<std::chrono::seconds> ParseTimeoutSeconds(std::string_view text);

struct SettingsOrError {
  FetchSettings settings;
  // Empty when the settings can be used; otherwise what is wrong, naming
  // the variable or option.
  std::string error;
};

// The program's settings: the defaults above, with user_agent, both
// timeouts from XAVCIS_FETCH_TIMEOUT when it is set, and the CA file from
// cacert_option (--cacert FILE; empty when not given), else SSL_CERT_FILE,
// else CURL_CA_BUNDLE. libcurl reads neither of the two variables itself.
// A CA file that cannot be read is an error here, before anything is sent.
SettingsOrError MakeFetchSettings(std::string user_agent, std::string_view cacert_option,
                                  const FetchEnvironment& environment);

}  // namespace xav::http
