/*
 * Starts a Python weather server as a child process, tells tests where to reach it and reports
 * what it was asked. The two sides talk through files in one temporary directory: the server
 * writes its port, its log and a record of requests, and this side polls them. The constructor
 * makes the directory, then certificates if TLS is wanted, then the process, and returns once the
 * port is known. Requests() parses the whole record anew at each call, and WaitForAnswers()
 * repeats that until enough answers are in. Stop() ends the process before it removes the
 * directory.
 */
#include "tests/support/weather_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace xav::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The error texts below spell out "20 s" themselves, so a changed limit needs changed texts too.
constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kAnswerLimit = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::milliseconds(10);

// One line of the server's record: a JSON object of strings, numbers and
// booleans, without nesting (weather_server.py writes no other). Strings
// come unescaped; numbers and booleans as they are written.
std::map<std::string, std::string> FlatObject(std::string_view line) {
  // The index i is shared by the lambdas below, and each step leaves it just past what it has
  // read. A key that comes twice keeps its last value.
  std::map<std::string, std::string> fields;
  std::size_t i = 0;
  const auto fail = [&]() -> std::runtime_error {
    return std::runtime_error("the weather server's record has a line it cannot read: " + std::string(line));
  };
  const auto skip_blanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  // Expects i at the opening quote and leaves it after the closing one; a line that ends before
  // that throws.
  const auto string = [&] {
    if (i >= line.size() || line[i] != '"') throw fail();
    std::string text;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        text += line[i];
        continue;
      }
      if (++i >= line.size()) throw fail();
      switch (line[i]) {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'u': {
          // Here i is at the u and the digits are at i + 1 to i + 4, so i + 4 must still be inside
          // the line. Adding 4 leaves i on the last digit, and the loop's own step moves past it.
          if (i + 4 >= line.size()) throw fail();
          const unsigned code = std::stoul(std::string(line.substr(i + 1, 4)), nullptr, 16);
          i += 4;
          if (code < 0x80) {
            text += static_cast<char>(code);
          } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        // An escaped quote, backslash or slash stands for itself.
        default: text += line[i];
      }
    }
    if (i >= line.size()) throw fail();
    ++i;
    return text;
  };

  skip_blanks();
  if (i >= line.size() || line[i++] != '{') throw fail();
  while (true) {
    skip_blanks();
    if (i < line.size() && line[i] == '}') break;
    const std::string key = string();
    skip_blanks();
    if (i >= line.size() || line[i++] != ':') throw fail();
    skip_blanks();
    if (i < line.size() && line[i] == '"') {
      fields[key] = string();
    } else {
      // A bare number or boolean holds neither a comma nor a brace, so the first of these ends it.
      // i stays on that character for the check after the value.
      const std::size_t end = line.find_first_of(",}", i);
      if (end == std::string_view::npos) throw fail();
      std::string value(line.substr(i, end - i));
      while (!value.empty() && value.back() == ' ') value.pop_back();
      fields[key] = value;
      i = end;
    }
    skip_blanks();
    if (i < line.size() && line[i] == ',') {
      ++i;
      continue;
    }
    if (i < line.size() && line[i] == '}') break;
    throw fail();
  }
  return fields;
}

// The result points into texts, which must outlive it unchanged. The null at the end is how
// posix_spawn finds the end of argv and envp.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Starts command.front() as a path, without a search of PATH, and returns without waiting for it.
// The environment is copied at the call, so variables set before it reach the child.
pid_t Spawn(const std::vector<std::string>& command, const fs::path& output) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
  auto argv = Pointers(command);
  auto envp = Pointers(env);
  const std::string output_name = output.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // This has to follow the opening of descriptor 1, so that errors go to the same log as normal
  // output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, command.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (error != 0) {
    throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(error));
  }
  return pid;
}

// A missing file reads as empty, which lets callers poll for a file that the server has yet to
// write.
std::string ReadIfThere(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string ServedRequest::Header(const std::string& lower_case_name) const {
  const auto found = headers.find(lower_case_name);
  // A header that was not sent and one sent empty look the same here.
  return found == headers.end() ? std::string() : found->second;
}

WeatherServer::WeatherServer() : WeatherServer(Options{}) {}

void KeepLoopbackFromProxies() {
  // The 1 replaces a value already set. Both spellings are needed because programs differ in which
  // one they read.
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  setenv("no_proxy", "127.0.0.1,localhost", 1);
}

WeatherServer::WeatherServer(const Options& options) {
  KeepLoopbackFromProxies();

  std::string pattern = (fs::temp_directory_path() / "xavcis-weather-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  directory_ = pattern;

  std::vector<std::string> command = {XAVCIS_PYTHON3, SourcePath("tests/support/weather_server.py").string(),
                                      "--fixtures",   SourcePath("tests/importer/fixtures").string(),
                                      "--state",      directory_.string(),
                                      "--delay-ms",   std::to_string(options.delay_ms)};
  if (!options.positions.empty()) {
    command.insert(command.end(), {"--positions", options.positions.string()});
  }
  if (options.tls != Tls::kNone) {
    const ProgramRun made =
        RunProgram("bash " + ShellQuoted(SourcePath("tests/support/make_test_certificates.sh").string()) + " " +
                   ShellQuoted(directory_.string()));
    if (made.exit_status != 0) {
      // A constructor that throws gets no destructor call, so the directory is removed here. pid_
      // is still -1, so no process is signalled.
      Stop();
      throw std::runtime_error("the test certificates could not be made (openssl): " + made.out + made.err);
    }
    const std::string name = options.tls == Tls::kTestCa ? "server" : "self-signed";
    command.insert(command.end(), {"--tls-cert", (directory_ / (name + ".pem")).string(), "--tls-key",
                                   (directory_ / (name + ".key")).string()});
    tls_ = true;
  }

  const fs::path log = directory_ / "server.log";
  pid_ = Spawn(command, log);
  const auto deadline = Clock::now() + kStartLimit;
  while (true) {
    const std::string port = ReadIfThere(directory_ / "port");
    // The newline marks the number as complete: "80" may be the start of "8080\n" and is read
    // again at the next turn.
    if (!port.empty() && port.back() == '\n') {
      port_ = std::stoi(port);
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, and its pid may go to another process, so Stop() must not
      // signal it.
      pid_ = -1;
      // The log is read before Stop(), which deletes it with the directory.
      const std::string why = "the weather server ended at its start: " + ReadIfThere(log);
      Stop();
      throw std::runtime_error(why);
    }
    if (Clock::now() > deadline) {
      const std::string why = "the weather server did not listen within 20 s: " + ReadIfThere(log);
      Stop();
      throw std::runtime_error(why);
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

WeatherServer::~WeatherServer() { Stop(); }

void WeatherServer::Stop() {
  // The test also guards kill() from a pid of -1, which would signal every process it may reach.
  // Waiting for the end keeps the server from writing into the directory while it is removed. A
  // second call finds nothing left to do.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // With an error code, a failed removal is reported there and not thrown, which matters in the
  // destructor.
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

std::string WeatherServer::BaseUrl(std::string_view scenario) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/" + std::string(scenario) +
         "/";
}

std::vector<ServedRequest> WeatherServer::Requests() const {
  std::vector<ServedRequest> requests;
  // With no newline yet, rfind gives npos and npos + 1 wraps to 0, so nothing is parsed.
  const std::string record = ReadIfThere(directory_ / "requests.jsonl");
  // Whole lines only: the server may be writing the last one.
  std::istringstream lines(record.substr(0, record.rfind('\n') + 1));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    auto fields = FlatObject(line);
    const int n = std::stoi(fields.at("n"));
    // A request has up to two lines with the same n: one with a path when it comes, and one
    // without when it is answered. The second fills in the entry made by the first, so it has to
    // come later in the record.
    if (fields.count("path")) {
      ServedRequest request;
      request.n = n;
      request.scenario = fields["scenario"];
      request.product = fields["product"];
      request.path = fields["path"];
      request.query = fields["query"];
      request.tls = fields["tls"] == "true";
      request.start = std::stod(fields["start"]);
      for (const auto& [key, value] : fields) {
        // "header." is seven characters long: "header.accept" is stored as "accept".
        if (key.starts_with("header.")) request.headers[key.substr(7)] = value;
      }
      requests.push_back(std::move(request));
      continue;
    }
    for (auto& request : requests) {
      if (request.n != n) continue;
      request.status = std::stoi(fields["status"]);
      request.gzip = fields["gzip"] == "true";
      request.bytes = std::stol(fields["bytes"]);
      request.end = std::stod(fields["end"]);
    }
  }
  return requests;
}

std::vector<ServedRequest> WeatherServer::WaitForAnswers(std::size_t count) const {
  const auto deadline = Clock::now() + kAnswerLimit;
  while (true) {
    auto requests = Requests();
    const auto answered = static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [](const ServedRequest& r) { return r.end > 0; }));
    // The list may hold more than count requests, among them some not yet answered, whose end is
    // still 0.
    if (answered >= count) return requests;
    if (Clock::now() > deadline) {
      throw std::runtime_error("the weather server answered " + std::to_string(answered) + " of " +
                               std::to_string(count) + " requests within 20 s");
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

// The number under way rises only when a request starts, so looking at the starts is enough. An
// end does not overlap a start at the same instant: for 1 to 4, 2 to 3 and 3 to 5, the counts at
// the starts are 1, 2 and 2, so the result is 2.
std::size_t MostAtOnce(const std::vector<ServedRequest>& requests) {
  std::size_t most = 0;
  for (const auto& moment : requests) {
    if (moment.end <= 0) continue;
    const auto at_once = std::count_if(requests.begin(), requests.end(), [&](const ServedRequest& r) {
      return r.end > 0 && r.start <= moment.start && moment.start < r.end;
    });
    most = std::max(most, static_cast<std::size_t>(at_once));
  }
  return most;
}

}  // namespace xav::test
