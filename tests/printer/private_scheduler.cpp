/*
 * Runs a cupsd of the tests' own, with its configuration, spool, logs and socket under one
 * temporary directory. The constructor builds that tree, starts the daemon and returns once its
 * socket accepts a connection; the destructor stops the daemon and deletes the tree. Queues are
 * made with lpadmin and lead to a shell script backend that stores each job as a file, which
 * PrintedJobs reads back. Spawn starts the daemon and the commands alike, with CUPS_SERVER
 * pointing at the private socket. Start-up and waiting for jobs poll against a time limit and
 * throw with the daemon's log when it runs out.
 */
#include "tests/printer/private_scheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/program_locale.h"
#include "tests/support/scratch_directory.h"

namespace xav::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kStopLimit = std::chrono::seconds(10);
// Shorter than the longest hold in the backend below, 600 pauses of 0.05 s or about 30 s, so a
// wait begun together with a held job runs out before the job is let go.
constexpr auto kJobLimit = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::milliseconds(10);
constexpr const char* kSystemFilters = "/usr/lib/cups/filter";

// The backend of every queue. The device URI is capture:DIRECTORY; a job
// becomes DIRECTORY/job-ID, complete before it shows under that name. Run
// with no arguments, a backend names the devices it offers.
constexpr std::string_view kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Jobs into files"'; exit 0; fi
dir=${DEVICE_URI#capture:}
n=0
while [ -e "$dir.hold" ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$dir/job-$1.part" || exit 1
mv "$dir/job-$1.part" "$dir/job-$1"
)";

// Returns the first executable match, with PATH taking precedence over the fixed directories.
fs::path FindTool(const std::string& name) {
  std::vector<std::string> directories;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      directories.emplace_back(rest.substr(0, colon));
      // Without the npos case, colon + 1 would wrap to 0 for the last entry, nothing would be
      // removed and the loop would not end.
      rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
  }
  // Administration tools live in sbin, which a test's PATH may lack.
  for (const char* extra : {"/usr/sbin", "/sbin", "/usr/bin", "/usr/lib/cups/daemon"}) {
    directories.emplace_back(extra);
  }
  for (const auto& directory : directories) {
    const fs::path candidate = fs::path(directory) / name;
    // An empty PATH entry, as in "/a::/b", is skipped; it would otherwise look in the current
    // directory.
    if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  throw std::runtime_error(name + " is not installed (Debian: cups-daemon, cups-client)");
}

// The children see this process's environment in the tests' locale, with
// CUPS_SERVER naming the private scheduler, whatever the test has done to it.
std::vector<std::string> ChildEnvironment(const std::string& server) {
  std::vector<std::string> env;
  for (std::string& variable : EnvironmentInLocale()) {
    // An inherited value is dropped and not left beside the new one, since a lookup may stop at
    // the first of two equal names.
    if (!variable.starts_with("CUPS_SERVER=")) env.push_back(std::move(variable));
  }
  env.push_back("CUPS_SERVER=" + server);
  return env;
}

// Builds the null-terminated array that posix_spawn expects. The pointers borrow from texts, which
// must stay alive and unchanged while they are in use.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a program with its output appended to output.
pid_t Spawn(const std::vector<std::string>& command, const std::string& server, const fs::path& output) {
  // The search happens here in the parent, so a missing tool throws before anything starts. The
  // child still sees the bare name as argv[0].
  const fs::path program = FindTool(command.front());
  const std::vector<std::string> env = ChildEnvironment(server);
  auto argv = Pointers(command);
  auto envp = Pointers(env);
  const std::string output_name = output.string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order added, so this must follow the opening of descriptor 1; errors
  // then land in the same file as normal output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // libcups ignores SIGPIPE in this process; the children get the default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The signal set takes effect only with this flag. An ignored signal stays ignored across exec,
  // so the child would otherwise inherit that state.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number and does not report through errno. Both objects above are
  // released before the throw.
  if (error != 0) throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(error));
  return pid;
}

// Connecting proves more than the socket file's existence, because a bound socket refuses
// connections until its owner listens. No request is sent.
bool Answers(const std::string& socket_path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the last byte is left alone, so the path stays terminated.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answered;
}

std::string Joined(const std::vector<std::string>& command) {
  std::string text;
  for (const auto& word : command) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

PrivateScheduler::PrivateScheduler() {
  // mkdtemp replaces the X characters in place, hence the writable string. It creates the
  // directory for its owner only, which is why the permissions are widened below.
  std::string pattern = (fs::temp_directory_path() / "xavcis-cupsd-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  root_ = pattern;
  socket_ = (root_ / "cups.sock").string();
  // Equality is refused too, because the terminating NUL needs a byte: with the 108 bytes of Linux
  // the longest path is 107 characters.
  if (socket_.size() >= sizeof(sockaddr_un::sun_path)) {
    throw std::runtime_error("socket path too long for a Unix socket: " + socket_);
  }
  // cupsd hands jobs to helpers running as user lp, which must reach ServerBin.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "out", "bin/backend", "bin/daemon"}) {
    fs::create_directories(root_ / sub);
  }
  // cupsd starts every filter and backend through ServerBin/daemon/cups-exec.
  fs::create_symlink(FindTool("cups-exec"), root_ / "bin/daemon/cups-exec");
  // Queues with a driver run the system's filters from ServerBin/filter, as
  // user lp, with their temporary files in TempDir; cupsd reads the filters
  // when it starts.
  fs::create_directory_symlink(kSystemFilters, root_ / "bin/filter");
  fs::permissions(root_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
  // cupsd picks a backend by the scheme of the device URI, so this file name must match the
  // "capture:" used when queues are added.
  const fs::path backend = root_ / "bin/backend/capture";
  WriteFile(backend, kCaptureBackend);
  // Owner-only: cupsd runs such a backend as root, which may write anywhere.
  fs::permissions(backend, fs::perms::owner_all);

  const std::string r = root_.string();
  WriteFile(root_ / "etc/cups-files.conf", "ServerRoot " + r + "/etc\nServerBin " + r + "/bin\nRequestRoot " + r +
                                               "/spool\nTempDir " + r + "/tmp\nCacheDir " + r + "/cache\nStateDir " +
                                               r + "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                                               "/log/access_log\nPageLog " + r + "/log/page_log\n");
  // The socket is the one address listened on. The policy demands no authentication for any
  // operation, so lpadmin and print clients are not asked for a password.
  WriteFile(root_ / "etc/cupsd.conf",
            "LogLevel warn\n"
            "Listen " +
                socket_ +
                "\n"
                "Browsing No\n"
                "WebInterface No\n"
                "DefaultAuthType None\n"
                "<Policy default>\n"
                "  JobPrivateAccess all\n"
                "  JobPrivateValues none\n"
                "  <Limit All>\n"
                "    Order deny,allow\n"
                "  </Limit>\n"
                "</Policy>\n");

  // With -f cupsd stays in the foreground, so pid_ is the daemon itself and can be waited for and
  // signalled.
  pid_ = Spawn({"cupsd", "-f", "-c", r + "/etc/cupsd.conf", "-s", r + "/etc/cups-files.conf"}, socket_,
               root_ / "log/cupsd.out");
  const auto deadline = Clock::now() + kStartLimit;
  while (!Answers(socket_)) {
    int status = 0;
    // Noticing an early end here, for instance after a configuration error, reports it at once
    // instead of after the full limit.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("cupsd ended at start-up:\n" + Log());
    }
    if (Clock::now() > deadline) throw std::runtime_error("cupsd does not answer:\n" + Log());
    std::this_thread::sleep_for(kPollPause);
  }
}

// Asks politely first and kills after the limit. The daemon is reaped before the tree goes, so it
// cannot write there during the removal.
PrivateScheduler::~PrivateScheduler() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + kStopLimit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(kPollPause);
    }
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void PrivateScheduler::Admin(const std::vector<std::string>& command) const {
  const fs::path output = root_ / "log/admin.out";
  // Spawn appends, so old output must go first; otherwise a failure would quote earlier commands
  // as well.
  fs::remove(output);
  const pid_t pid = Spawn(command, socket_, output);
  int status = 0;
  // Waits for as long as the command runs; no limit applies here. An end by signal counts as
  // failure below, like a non-zero exit code.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string said;
    try {
      said = ReadFile(output);
    } catch (const std::exception&) {
    }
    throw std::runtime_error(Joined(command) + " failed: " + said);
  }
}

void PrivateScheduler::AddQueue(const std::string& name) const {
  // The directory must exist before a job arrives, since the backend's redirection creates files
  // but no directories.
  fs::create_directories(OutputOf(name));
  // No -m: no driver, hence no filter; the job's bytes reach the backend as
  // they were sent.
  Admin({"lpadmin", "-p", name, "-E", "-v", "capture:" + OutputOf(name).string()});
}

// With a driver the job passes through filters, so the captured file holds their output, which can
// differ from the bytes sent.
void PrivateScheduler::AddQueueWithPpd(const std::string& name, const fs::path& ppd) const {
  if (!fs::exists(ppd)) {
    throw std::runtime_error(ppd.string() + " is not installed (Debian: cups-filters)");
  }
  fs::create_directories(OutputOf(name));
  Admin({"lpadmin", "-p", name, "-E", "-v", "capture:" + OutputOf(name).string(), "-P", ppd.string()});
}

// Holds jobs in the backend, not in CUPS: the script waits while the flag exists, and the queue
// itself goes on accepting. The flag lies beside the output directory, as DIRECTORY.hold, so it
// does not mix with the jobs. Releasing a queue that is not held does nothing.
void PrivateScheduler::HoldQueue(const std::string& name, bool hold) const {
  const fs::path flag = OutputOf(name).string() + ".hold";
  if (hold) {
    WriteFile(flag, "");
  } else {
    fs::remove(flag);
  }
}

// Gives the finished jobs' contents, oldest job number first. The queue's directory must exist, or
// the iterator throws.
std::vector<std::string> PrivateScheduler::PrintedJobs(const std::string& name) const {
  std::vector<std::pair<long, fs::path>> done;
  for (const auto& entry : fs::directory_iterator(OutputOf(name))) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with("job-") && !file.ends_with(".part")) {
      // The number is parsed so that job-9 sorts before job-10, which comparing names would
      // reverse.
      done.emplace_back(std::stol(file.substr(4)), entry.path());
    }
  }
  std::sort(done.begin(), done.end());
  std::vector<std::string> jobs;
  for (const auto& job : done) jobs.push_back(ReadFile(job.second));
  return jobs;
}

// Here count is the total since the queue's directory was created, not the number of new jobs, and
// the result may hold more than that.
std::vector<std::string> PrivateScheduler::WaitForPrintedJobs(const std::string& name, std::size_t count) const {
  const auto deadline = Clock::now() + kJobLimit;
  while (true) {
    auto jobs = PrintedJobs(name);
    if (jobs.size() >= count) return jobs;
    if (Clock::now() > deadline) {
      throw std::runtime_error(name + " printed " + std::to_string(jobs.size()) + " of " + std::to_string(count) +
                               " jobs:\n" + Log());
    }
    std::this_thread::sleep_for(kPollPause);
  }
}

// Serves error messages, so a log that cannot be read adds nothing and does not hide the failure
// being reported.
std::string PrivateScheduler::Log() const {
  std::string log;
  for (const char* name : {"log/cupsd.out", "log/error_log"}) {
    try {
      log += ReadFile(root_ / name);
    } catch (const std::exception&) {
    }
  }
  return log;
}

}  // namespace xav::test
