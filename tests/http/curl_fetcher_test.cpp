// The libcurl fetcher against the weather service's stand-in on 127.0.0.1:
// the answers it gets and the failures it meets, counted by what the
// server saw; TLS accepted and refused; requests side by side.
#include "platform/http/curl_fetcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/scratch_directory.h"
#include "tests/support/weather_server.h"

namespace xav::http {
namespace {

using test::WeatherServer;
using testing::HasSubstr;
using testing::StartsWith;

constexpr const char* kAgent = "xavcis-import/test";

// The program's settings, with pauses between tries short enough for tests.
FetchSettings TestSettings(const FetchEnvironment& environment = {}) {
  test::KeepLoopbackFromProxies();
  auto made = MakeFetchSettings(kAgent, "", environment);
  // An EXPECT, because googletest's ASSERT macros cannot be used in a function that returns a
  // value.
  EXPECT_EQ(made.error, "");
  // The default settings pause 1 s after the first try and 2 s after the second, which would slow
  // down each case that tries again.
  made.settings.first_pause = std::chrono::milliseconds(50);
  return made.settings;
}

// Makes a fetcher for this one batch. The tests rely on the results standing in the order of the
// urls.
std::vector<Result> Fetch(const FetchSettings& settings, const std::vector<std::string>& urls) {
  std::vector<Request> requests;
  for (const auto& url : urls) requests.push_back({url});
  CurlFetcher fetcher(settings);
  return fetcher.FetchAll(requests);
}

WeatherServer::Options WithTls(WeatherServer::Tls tls) {
  WeatherServer::Options options;
  options.tls = tls;
  return options;
}

// at() throws if no result came back, so the test fails instead of reading past the end.
Result FetchOne(const FetchSettings& settings, const std::string& url) { return Fetch(settings, {url}).at(0); }

// The lines of a fixture that begin with one of the stations, in its order.
std::string FixtureLines(const std::string& name, const std::vector<std::string>& stations) {
  std::ifstream file(test::SourcePath("tests/importer/fixtures/" + name));
  std::string line, lines;
  while (std::getline(file, line)) {
    for (const auto& station : stations) {
      // The space after the name keeps a station from matching a longer word that starts with it.
      // getline drops the line's end, so it is put back to match the body byte for byte.
      if (line.starts_with(station + " ")) lines += line + "\n";
    }
  }
  return lines;
}

TEST(CurlFetcherTest, FetchesTheRecordedAnswersNamingItselfAndTakingGzip) {
  WeatherServer server;
  const auto results = Fetch(TestSettings(), {server.BaseUrl() + "metar?ids=KASG,KFDK&format=raw&hours=3",
                                              server.BaseUrl() + "windtemp?region=chi&level=low&fcst=06"});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].status, 200);
  EXPECT_EQ(results[0].failure, "");
  EXPECT_EQ(results[0].tries, 1);
  // The body equals the plain fixture although the server compressed its answer, as checked below,
  // so the fetcher must have unpacked it.
  EXPECT_EQ(results[0].body, FixtureLines("awc-metars-2018-01-09.txt", {"KASG", "KFDK"}));
  EXPECT_TRUE(results[1].ok);
  EXPECT_THAT(results[1].body, HasSubstr("\nFT  3000    6000    9000   12000   18000   24000"));

  const auto served = server.WaitForAnswers(2);
  ASSERT_EQ(served.size(), 2u);
  for (const auto& request : served) {
    EXPECT_EQ(request.Header("user-agent"), kAgent);
    EXPECT_THAT(request.Header("accept-encoding"), HasSubstr("gzip"));
    EXPECT_TRUE(request.gzip) << "the server compressed " << request.path;
  }
  // Joining the two queries checks their text and also that the requests were served in the order
  // given.
  EXPECT_EQ(served[0].query + " " + served[1].query, "ids=KASG,KFDK&format=raw&hours=3 region=chi&level=low&fcst=06");
}

// Each failure the server plays: what the result says, and how many times
// the request came to the server.
TEST(CurlFetcherTest, TriesAgainOnlyWhereAnotherTryCanMend) {
  WeatherServer server;
  // Three tries are the most a request gets: "unavailable" and "reset" use them all, while the
  // "-then-ok" cases stop at the second. The 120 s asked for by "busy-long" is more than the
  // fetcher will wait, so it gives up at once. The "reset" and "huge" cases fail with status 200,
  // so success must be read from ok, not from the status. A web page, an empty body and a 204 all
  // count as success, since the fetcher does not judge what a body holds.
  const struct {
    const char* scenario;
    bool ok;
    long status;
    const char* failure;
    int tries;
  } cases[] = {
      {"not-found", false, 404, "HTTP 404", 1},
      {"error-then-ok", true, 200, "", 2},
      {"unavailable", false, 503, "HTTP 503", 3},
      {"busy-then-ok", true, 200, "", 2},
      {"busy-long", false, 429, "HTTP 429 (the service asks to wait 120 s)", 1},
      {"reset-then-ok", true, 200, "", 2},
      {"reset", false, 200, "connection reset", 3},
      {"html", true, 200, "", 1},
      {"empty", true, 200, "", 1},
      {"no-content", true, 204, "", 1},
      {"huge", false, 200, "response too large (more than 16 MiB)", 1},
      {"huge-length", false, 200, "response too large (more than 16 MiB)", 1},
  };
  const FetchSettings settings = TestSettings();
  // All cases share one server whose list of requests keeps growing, so each case counts only what
  // came after this mark.
  std::size_t seen = 0;
  for (const auto& c : cases) {
    const Result result = FetchOne(settings, server.BaseUrl(c.scenario) + "metar?ids=KASG&format=raw");
    EXPECT_EQ(result.ok, c.ok) << c.scenario;
    EXPECT_EQ(result.status, c.status) << c.scenario;
    EXPECT_EQ(result.failure, c.failure) << c.scenario;
    EXPECT_EQ(result.tries, c.tries) << c.scenario;
    // After "not-found" seen is 1, so "error-then-ok" waits for 1 + 2 = 3 answers and must find 3
    // - 1 = 2 of its own.
    const auto served = server.WaitForAnswers(seen + static_cast<std::size_t>(c.tries));
    EXPECT_EQ(served.size() - seen, static_cast<std::size_t>(c.tries)) << c.scenario;
    // Taken from the real count, so a case with too many tries fails alone and does not upset the
    // next ones.
    seen = served.size();
  }
}

TEST(CurlFetcherTest, KeepsTheBodyOfAFailedAnswer) {
  WeatherServer server;
  // This answer counts as a success in the table above; only its body shows that it is a web page
  // and not a report.
  const Result html = FetchOne(TestSettings(), server.BaseUrl("html") + "metar?ids=KASG");
  EXPECT_THAT(html.body, StartsWith("<!DOCTYPE html>"));
  const Result missing = FetchOne(TestSettings(), server.BaseUrl("not-found") + "metar?ids=KASG");
  EXPECT_EQ(missing.body, "Not found\n");
}

TEST(CurlFetcherTest, GivesUpAtTheShortenedTimeoutWithoutTryingAgain) {
  WeatherServer server;
  // The first member is the timeout; its 1 s replaces both the connect and the request timeout.
  const FetchSettings settings = TestSettings({"1", {}, {}});
  for (const char* scenario : {"slow", "stall"}) {
    const Result result = FetchOne(settings, server.BaseUrl(scenario) + "metar?ids=KASG");
    EXPECT_FALSE(result.ok) << scenario;
    EXPECT_EQ(result.failure, "timed out after 1 s") << scenario;
    // These requests were sent before the time ran out, which is final; only a timeout while
    // connecting is tried again.
    EXPECT_EQ(result.tries, 1) << scenario;
  }
  // One request for each scenario, so the server confirms what tries says.
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(CurlFetcherTest, TriesAClosedPortThreeTimes) {
  // A port that was free a moment ago and that nothing listens on.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which makes bind pick a free one; getsockname then reads back which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  // The socket never listened, so once it is closed a connection to its port is refused.
  close(probe);

  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/metar";
  const Result result = FetchOne(TestSettings(), url);
  EXPECT_FALSE(result.ok);
  // No HTTP answer came, so there is no status to report. A refused connection is worth another
  // try, hence all three tries.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.failure, "connection refused");
  EXPECT_EQ(result.tries, 3);
}

TEST(CurlFetcherTest, ReadsNoFileAndTalksToNoOtherServer) {
  // No server is needed: the scheme alone ends the request on its first try, and the empty body
  // shows that nothing was read.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/metar", "gopher://127.0.0.1/"}) {
    const Result result = FetchOne(TestSettings(), url);
    EXPECT_FALSE(result.ok) << url;
    EXPECT_EQ(result.body, "") << url;
    EXPECT_THAT(result.failure, StartsWith("unsupported protocol")) << url;
    EXPECT_EQ(result.tries, 1) << url;
  }
}

TEST(CurlFetcherTest, TrustsTheNamedCaAloneAndRefusesOtherCertificates) {
  WeatherServer signed_by_test_ca(WithTls(WeatherServer::Tls::kTestCa));
  WeatherServer self_signed(WithTls(WeatherServer::Tls::kSelfSigned));
  const std::string ca = signed_by_test_ca.CaFile().string();
  // The environment's members are the timeout, SSL_CERT_FILE and CURL_CA_BUNDLE, in that order, so
  // the first two cases name the same CA by different variables. An empty environment leaves the
  // system's store, which knows neither server. The last case shows that naming a CA does not let
  // in a certificate it did not sign.
  const struct {
    const char* what;
    const WeatherServer& server;
    FetchEnvironment environment;
    bool ok;
  } cases[] = {
      {"the test CA's, with its CA from SSL_CERT_FILE", signed_by_test_ca, {{}, ca, {}}, true},
      {"the test CA's, with its CA from CURL_CA_BUNDLE", signed_by_test_ca, {{}, {}, ca}, true},
      {"the test CA's, with the system's store", signed_by_test_ca, {}, false},
      {"a self-signed one, with the system's store", self_signed, {}, false},
      {"a self-signed one, with the test CA", self_signed, {{}, ca, {}}, false},
  };
  for (const auto& c : cases) {
    const Result result = FetchOne(TestSettings(c.environment), c.server.BaseUrl() + "metar?ids=KASG");
    EXPECT_EQ(result.ok, c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(result.body, FixtureLines("awc-metars-2018-01-09.txt", {"KASG"})) << c.what;
    } else {
      // Only the start is compared, because the text in the parentheses is the TLS library's own
      // and can differ between builds.
      EXPECT_THAT(result.failure, StartsWith("certificate refused (")) << c.what;
      EXPECT_EQ(result.tries, 1) << c.what;
    }
  }
  // A refused certificate ends the handshake: no request reached a server.
  EXPECT_EQ(signed_by_test_ca.Requests().size(), 2u);
  EXPECT_TRUE(signed_by_test_ca.Requests().at(0).tls);
  EXPECT_EQ(self_signed.Requests().size(), 0u);
}

TEST(CurlFetcherTest, RunsTheRequestsOfABatchSideBySide) {
  WeatherServer server;
  std::vector<std::string> urls;
  // The number at the end makes each address different. All eight must overlap, so the default
  // settings may not hold a batch of eight below that.
  for (int i = 0; i < 8; ++i) urls.push_back(server.BaseUrl("delay-1000") + "metar?ids=KASG&n=" + std::to_string(i));
  for (const auto& result : Fetch(TestSettings(), urls)) EXPECT_TRUE(result.ok);
  EXPECT_EQ(test::MostAtOnce(server.WaitForAnswers(8)), 8u);
}

TEST(CurlFetcherTest, KeepsNoMoreUnderWayThanAllowed) {
  WeatherServer server;
  FetchSettings settings = TestSettings();
  settings.max_parallel = 3;
  std::vector<std::string> urls;
  for (int i = 0; i < 7; ++i) urls.push_back(server.BaseUrl("delay-300") + "taf?ids=KDSM&n=" + std::to_string(i));
  for (const auto& result : Fetch(settings, urls)) EXPECT_TRUE(result.ok);
  const auto most = test::MostAtOnce(server.WaitForAnswers(7));
  // The upper bound is the rule under test. The lower one shows that requests still overlap,
  // without asking that all three places be seen full at the same moment.
  EXPECT_LE(most, 3u);
  EXPECT_GE(most, 2u);
}

TEST(CurlFetcherTest, ReportsProgressOnTheCallingThread) {
  WeatherServer server;
  std::vector<Request> requests = {{server.BaseUrl() + "metar?ids=KASG,KFDK"},
                                   {server.BaseUrl("error-then-ok") + "taf?ids=KDSM"}};
  const auto caller = std::this_thread::get_id();
  std::vector<std::vector<std::string>> bodies;
  std::vector<int> tries;
  bool elsewhere = false;
  CurlFetcher fetcher(TestSettings());
  const auto results = fetcher.FetchAll(requests, [&](std::span<const RequestProgress> progress) {
    // Once set it stays set, so a single report from another thread is enough to fail the test.
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
    // A failure here leaves only the callback; the fetch and the rest of the test go on.
    ASSERT_EQ(progress.size(), 2u);
    // Copied into strings, because the progress is only lent for the length of the call.
    bodies.push_back({std::string(progress[0].body), std::string(progress[1].body)});
    tries.push_back(progress[1].tries);
    // Pushed after the try count of the same report, so -1 can be last only if the final report
    // had both requests finished.
    if (progress[0].finished && progress[1].finished) tries.push_back(-1);
  });
  EXPECT_FALSE(elsewhere);
  // Must stop the test, as back() on an empty vector is undefined.
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(bodies.back()[0], results[0].body);
  EXPECT_EQ(bodies.back()[1], results[1].body);
  EXPECT_EQ(tries.back(), -1) << "the last report has every request finished";
  EXPECT_THAT(tries, testing::Contains(2)) << "the second try of the TAF was reported";
}

TEST(CurlFetcherTest, AsksTheProxyThatTheEnvironmentNames) {
  WeatherServer proxy;  // answers a proxy's requests, whose path is the whole address
  const char* saved = std::getenv("http_proxy");
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
  // Names under .invalid never resolve, so the fetch can succeed only if the proxy was asked.
  const Result result = FetchOne(TestSettings(), "http://weather.invalid/ok/metar?ids=KASG");
  if (saved) {
    setenv("http_proxy", saved, 1);
  } else {
    unsetenv("http_proxy");
  }
  EXPECT_TRUE(result.ok) << result.failure;
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].path, "http://weather.invalid/ok/metar");
}

}  // namespace
}  // namespace xav::http
