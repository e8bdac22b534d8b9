// What a fetch is allowed, from the defaults, XAVCIS_FETCH_TIMEOUT, the CA
// option and variables; and what each try of a request comes to.
#include "platform/http/fetch_settings.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/http/try_verdict.h"
#include "tests/support/scratch_directory.h"

namespace xav::http {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::HasSubstr;

// Being in range is not enough: "00010" is refused although it reads as 10, and so are " 5" and
// "5s", which a lenient conversion such as strtol would take as 5. 1 and 600 are the last values
// allowed, 0 and 601 the first refused.
TEST(FetchSettingsTest, TimeoutIsWholeSecondsWithinItsRange) {
  const struct {
    const char* text;
    std::optional<seconds> value;
  } cases[] = {
      {"1", seconds(1)},     {"30", seconds(30)},  {"600", seconds(600)},   {"0", std::nullopt},
      {"601", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt},   {" 5", std::nullopt},
      {"5s", std::nullopt},  {"", std::nullopt},   {"00010", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseTimeoutSeconds(c.text), c.value) << c.text;
}

TEST(FetchSettingsTest, TheVariableReplacesBothTimeoutsAndIsChecked) {
  const auto defaults = MakeFetchSettings("agent/1", "", {});
  // An empty error means that the settings can be used; the tests tell success from failure by it.
  EXPECT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.settings.user_agent, "agent/1");
  EXPECT_EQ(defaults.settings.connect_timeout, seconds(10));
  EXPECT_EQ(defaults.settings.request_timeout, seconds(30));
  EXPECT_EQ(defaults.settings.ca_file, "");

  // One value stands for both limits: the 10 s for connecting and the 30 s for the whole request
  // each become 1 s.
  const auto shortened = MakeFetchSettings("agent/1", "", {"1", {}, {}});
  EXPECT_EQ(shortened.settings.connect_timeout, seconds(1));
  EXPECT_EQ(shortened.settings.request_timeout, seconds(1));

  // The message repeats the value as given and names the range, so the user can mend it without
  // looking it up.
  EXPECT_EQ(MakeFetchSettings("agent/1", "", {"soon", {}, {}}).error,
            "XAVCIS_FETCH_TIMEOUT is \"soon\": give whole seconds from 1 to 600");
}

TEST(FetchSettingsTest, TheOptionComesBeforeSslCertFileBeforeCurlCaBundle) {
  test::ScratchDirectory scratch;
  // Written by bare name but looked up below scratch.path(), so the scratch directory must be made
  // first and outlive the checks. "PEM" is no certificate; what matters here is that the files
  // exist and can be read.
  for (const char* name : {"option.pem", "ssl.pem", "bundle.pem"}) test::WriteFile(name, "PEM");
  const std::string option = (scratch.path() / "option.pem").string();
  const std::string ssl = (scratch.path() / "ssl.pem").string();
  const std::string bundle = (scratch.path() / "bundle.pem").string();
  const FetchEnvironment both{{}, ssl, bundle};

  // Each check takes away the winner of the one before: first the option, then SSL_CERT_FILE,
  // which leaves the bundle.
  EXPECT_EQ(MakeFetchSettings("a", option, both).settings.ca_file, option);
  EXPECT_EQ(MakeFetchSettings("a", "", both).settings.ca_file, ssl);
  EXPECT_EQ(MakeFetchSettings("a", "", {{}, {}, bundle}).settings.ca_file, bundle);

  // A named file that cannot be read is an error and not a reason to try the next source; the
  // message says which variable named it.
  const auto missing = MakeFetchSettings("a", "", {{}, "/nonexistent/ca.pem", {}});
  EXPECT_EQ(missing.error, "the CA file /nonexistent/ca.pem (SSL_CERT_FILE) cannot be read: No such file or directory");
}

// A try that got an HTTP answer, where the status decides. A retry_after_seconds of 0 means that
// the service named no time, so the usual pause applies.
TryEnd Answer(long status, long retry_after_seconds = 0) {
  TryEnd end;
  end.status = status;
  end.retry_after_seconds = retry_after_seconds;
  return end;
}

// A try that ended in a libcurl error. CURLE_COULDNT_CONNECT alone does not say why, so the errno
// picks between "connection refused", "no route to host" and "network unreachable".
TryEnd Broken(int curl_code, int os_errno = 0) {
  TryEnd end;
  end.curl_code = curl_code;
  end.os_errno = os_errno;
  return end;
}

TryEnd TimedOutWhenSent() {
  TryEnd end = Broken(CURLE_OPERATION_TIMEDOUT);
  // libcurl gives the same code for a timeout while connecting and one while waiting for the
  // answer. This flag tells them apart: the first is tried again, the second is final.
  end.request_sent = true;
  return end;
}

TryEnd TooLarge() {
  // The code libcurl returns when the write callback turns data down; the flag adds that the size
  // was the reason.
  TryEnd end = Broken(CURLE_WRITE_ERROR);
  end.body_too_large = true;
  return end;
}

TryEnd Refused(const char* detail) {
  TryEnd end = Broken(CURLE_PEER_FAILED_VERIFICATION);
  // Ends up in the parentheses after "certificate refused".
  end.detail = detail;
  return end;
}

TEST(FetchSettingsTest, ReadsTheVariablesAndTakesAnEmptyOneForUnset) {
  setenv("XAVCIS_FETCH_TIMEOUT", "7", 1);
  setenv("SSL_CERT_FILE", "", 1);
  setenv("CURL_CA_BUNDLE", "/etc/ssl/certs/ca-certificates.crt", 1);
  const FetchEnvironment environment = ReadFetchEnvironment();
  // Removed before the checks, so later tests do not see them; the environment must therefore hold
  // the values itself.
  unsetenv("XAVCIS_FETCH_TIMEOUT");
  unsetenv("SSL_CERT_FILE");
  unsetenv("CURL_CA_BUNDLE");
  EXPECT_EQ(environment.timeout, "7");
  EXPECT_EQ(environment.ssl_cert_file, std::nullopt);
  EXPECT_EQ(environment.curl_ca_bundle, "/etc/ssl/certs/ca-certificates.crt");
}

// Every kind of ending, with the settings' defaults: its verdict, its words
// and, for another try, the pause before it.
TEST(TryVerdictTest, SaysWhatATryCameTo) {
  using Kind = TryVerdict::Kind;
  // The defaults supply the numbers in the table: 10 s to connect, 30 s for the answer, 16 MiB,
  // and a first pause of 1000 ms.
  const FetchSettings settings;
  const struct {
    const char* what;
    TryEnd end;
    // Counts the try being judged, so 3 means that none is left: the third 503 fails where the
    // first was tried again, and so does "no route".
    int tries;
    Kind kind;
    const char* words;
    // Doubles from 1000 ms after the first try to 2000 ms after the second, unless a 429 names its
    // own time: 7 s gives 7000 ms. A wait of 60 s is still accepted, 61 s fails at once. It is
    // zero whenever no other try follows.
    milliseconds pause;
  } cases[] = {
      {"200", Answer(200), 1, Kind::kSuccess, "", milliseconds(0)},
      {"204", Answer(204), 1, Kind::kSuccess, "", milliseconds(0)},
      {"404 is final", Answer(404), 1, Kind::kFailure, "HTTP 404", milliseconds(0)},
      {"a first 503", Answer(503), 1, Kind::kRetry, "HTTP 503", milliseconds(1000)},
      {"a second 500", Answer(500), 2, Kind::kRetry, "HTTP 500", milliseconds(2000)},
      {"the third 503", Answer(503), 3, Kind::kFailure, "HTTP 503", milliseconds(0)},
      {"429 as asked", Answer(429, 7), 1, Kind::kRetry, "HTTP 429", milliseconds(7000)},
      {"429 at 60 s", Answer(429, 60), 2, Kind::kRetry, "HTTP 429", milliseconds(60000)},
      {"429 beyond 60 s", Answer(429, 61), 1, Kind::kFailure, "HTTP 429 (the service asks to wait 61 s)",
       milliseconds(0)},
      {"429 without a time", Answer(429), 1, Kind::kRetry, "HTTP 429", milliseconds(1000)},
      {"refused", Broken(CURLE_COULDNT_CONNECT, ECONNREFUSED), 1, Kind::kRetry, "connection refused",
       milliseconds(1000)},
      {"no route", Broken(CURLE_COULDNT_CONNECT, EHOSTUNREACH), 3, Kind::kFailure, "no route to host", milliseconds(0)},
      {"network down", Broken(CURLE_COULDNT_CONNECT, ENETUNREACH), 1, Kind::kRetry, "network unreachable",
       milliseconds(1000)},
      {"name", Broken(CURLE_COULDNT_RESOLVE_HOST), 1, Kind::kFailure, "name not found", milliseconds(0)},
      {"connect timeout", Broken(CURLE_OPERATION_TIMEDOUT), 1, Kind::kRetry, "timed out connecting after 10 s",
       milliseconds(1000)},
      {"answer timeout", TimedOutWhenSent(), 1, Kind::kFailure, "timed out after 30 s", milliseconds(0)},
      {"reset", Broken(CURLE_RECV_ERROR, ECONNRESET), 2, Kind::kRetry, "connection reset", milliseconds(2000)},
      {"cut short", Broken(CURLE_PARTIAL_FILE), 1, Kind::kRetry, "connection closed in the middle of the body",
       milliseconds(1000)},
      {"nothing", Broken(CURLE_GOT_NOTHING), 1, Kind::kRetry, "connection closed without an answer",
       milliseconds(1000)},
      {"too large", TooLarge(), 1, Kind::kFailure, "response too large (more than 16 MiB)", milliseconds(0)},
      {"too large by its length", Broken(CURLE_FILESIZE_EXCEEDED), 1, Kind::kFailure,
       "response too large (more than 16 MiB)", milliseconds(0)},
      {"certificate", Refused("SSL certificate problem: self-signed certificate"), 1, Kind::kFailure,
       "certificate refused (SSL certificate problem: self-signed certificate)", milliseconds(0)},
      {"protocol", Broken(CURLE_UNSUPPORTED_PROTOCOL), 1, Kind::kFailure, "unsupported protocol", milliseconds(0)},
  };
  for (const auto& c : cases) {
    const TryVerdict verdict = JudgeTry(c.end, c.tries, settings);
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    EXPECT_EQ(verdict.words, c.words) << c.what;
    EXPECT_EQ(verdict.pause, c.pause) << c.what;
  }
}

}  // namespace
}  // namespace xav::http
