/*
 * Turns the environment and the --cacert option into the settings of a fetch. ReadFetchEnvironment
 * copies the variables once, so MakeFetchSettings depends only on its arguments and on whether the
 * chosen CA file opens. On an error the settings come back partly filled, so a caller must look at
 * error before using them.
 */
#include "platform/http/fetch_settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace xav::http {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Empty when the file opens for reading, otherwise why not.
std::string UnreadableReason(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (file) return {};
  const int error = errno;
  return error != 0 ? std::strerror(error) : "cannot be opened";
}

}  // namespace

FetchEnvironment ReadFetchEnvironment() {
  // The order must match the fields of FetchEnvironment, which are filled by position.
  return {Variable(kTimeoutVariable.data()), Variable("SSL_CERT_FILE"), Variable("CURL_CA_BUNDLE")};
}

std::optional<std::chrono::seconds> ParseTimeoutSeconds(std::string_view text) {
  // Four digits give 9999 at most, so the sum below cannot overflow. Leading zeros count as
  // digits: "0600" is 600, but "00600" is refused.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > kLongestTimeoutSeconds) return std::nullopt;
  return std::chrono::seconds(seconds);
}

SettingsOrError MakeFetchSettings(std::string user_agent, std::string_view cacert_option,
                                  const FetchEnvironment& environment) {
  SettingsOrError made;
  made.settings.user_agent = std::move(user_agent);

  if (environment.timeout) {
    const auto seconds = ParseTimeoutSeconds(*environment.timeout);
    if (!seconds) {
      made.error = std::string(kTimeoutVariable) + " is \"" + *environment.timeout +
                   "\": give whole seconds from 1 to " + std::to_string(kLongestTimeoutSeconds);
      return made;
    }
    made.settings.connect_timeout = *seconds;
    made.settings.request_timeout = *seconds;
  }

  std::string source;
  // The first source given wins outright: if its file cannot be read, that is an error, and the
  // next source is not tried.
  if (!cacert_option.empty()) {
    made.settings.ca_file = cacert_option;
    source = "--cacert";
  } else if (environment.ssl_cert_file) {
    made.settings.ca_file = *environment.ssl_cert_file;
    source = "SSL_CERT_FILE";
  } else if (environment.curl_ca_bundle) {
    made.settings.ca_file = *environment.curl_ca_bundle;
    source = "CURL_CA_BUNDLE";
  }
  if (!made.settings.ca_file.empty()) {
    const std::string reason = UnreadableReason(made.settings.ca_file);
    if (!reason.empty()) {
      made.error = "the CA file " + made.settings.ca_file + " (" + source + ") cannot be read: " + reason;
    }
  }
  return made;
}

}  // namespace xav::http
