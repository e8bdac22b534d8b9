#pragma once
// The weather service's stand-in for tests: tests/support/weather_server.py
// started on 127.0.0.1 with a free port, its state in a fresh temporary
// directory. The path of an address chooses what it plays (the scenarios
// are listed at the top of weather_server.py): BaseUrl("html") is a base
// address whose every answer is an HTML page with status 200, BaseUrl() one
// that answers with the recorded responses. Requests() reads back every
// request it got.
//
// Making one keeps the loopback address from proxies (below).
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace xav::test {

// One request as the server recorded it.
struct ServedRequest {
  int n = 0;  // 1 for the first request the server got
  std::string scenario;
  std::string product;  // the path's last segment: metar, taf, windtemp
  std::string path;
  std::string query;  // as sent, without the "?"
  bool tls = false;
  std::map<std::string, std::string> headers;  // names in lower case
  // Seconds of the server's monotonic clock: when the request came, and
  // when its answer was sent (0 until then).
  double start = 0;
  double end = 0;
  int status = 0;  // 0 until answered
  bool gzip = false;
  long bytes = 0;  // of the body as sent

  std::string Header(const std::string& lower_case_name) const;
};

class WeatherServer {
 public:
  enum class Tls {
    kNone,
    kTestCa,      // https, with a certificate that a test CA signs (CaFile)
    kSelfSigned,  // https, with a certificate that signs itself
  };
  struct Options {
    Tls tls = Tls::kNone;
    // Station positions for bbox and @XX requests: lines
    // "ICAO LATITUDE LONGITUDE [REGION]"; none when empty.
    std::filesystem::path positions;
    // A delay for every answer.
    int delay_ms = 0;
  };

  // Starts the server and waits until it listens; throws, with its log,
  // when it cannot.
  WeatherServer();
  explicit WeatherServer(const Options& options);
  // Stops it by its pid and removes its directory.
  ~WeatherServer();
  WeatherServer(const WeatherServer&) = delete;
  WeatherServer& operator=(const WeatherServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/SCENARIO/" (https:// with TLS).
  std::string BaseUrl(std::string_view scenario = "ok") const;
  // The test CA's certificate (for kTestCa).
  std::filesystem::path CaFile() const { return directory_ / "ca.pem"; }
  const std::filesystem::path& directory() const { return directory_; }

  // Every request so far, in the order they came, with their answers as far
  // as they have been sent.
  std::vector<ServedRequest> Requests() const;
  // Waits (20 s at most) until count requests have been answered; throws
  // when they are not.
  std::vector<ServedRequest> WaitForAnswers(std::size_t count) const;

 private:
  void Stop();

  std::filesystem::path directory_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool tls_ = false;
};

// Sets NO_PROXY and no_proxy to "127.0.0.1,localhost" in this process (and
// so in the programs it starts), so that a proxy of the environment is never
// asked on the way to a server of the tests. A test that reaches 127.0.0.1
// without a WeatherServer calls it itself.
void KeepLoopbackFromProxies();

// The most requests that were under way at the same moment, by the
// server's clock (answered requests only).
std::size_t MostAtOnce(const std::vector<ServedRequest>& requests);

}  // namespace xav::test
