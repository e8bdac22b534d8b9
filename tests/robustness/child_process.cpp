/*
 * Both runners fork, let the child do its work, and pass its pid to Wait, which reaps it and turns
 * its status and resource usage into a ChildRun. RunMeasured also collects standard error through
 * a temporary file, read once the child has ended. A file, unlike a pipe, cannot fill up and block
 * the child while the parent waits.
 */
#include "tests/robustness/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/program_locale.h"

namespace xav::test {
namespace {

ChildRun Wait(pid_t pid) {
  int status = 0;
  struct rusage usage {};
  // wait4 reports this child alone; getrusage with RUSAGE_CHILDREN would give the largest of all
  // children reaped so far.
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  ChildRun run;
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.max_rss_kib = usage.ru_maxrss;
  return run;
}

}  // namespace

ChildRun RunMeasured(const std::vector<std::string>& argv) {
  char err_name[] = "/tmp/xavcis-child-XXXXXX";
  const int err_fd = mkstemp(err_name);
  if (err_fd < 0) throw std::runtime_error("mkstemp failed");
  // The open descriptor keeps the file alive without its name, so nothing is left behind.
  unlink(err_name);
  // Made before the fork: the child only calls what is safe after it.
  const std::vector<std::string> environment = EnvironmentInLocale();
  std::vector<char*> envp;
  for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(err_fd, 2);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve fails, so a program that cannot be started shows as exit status
    // 127.
    _exit(127);
  }
  ChildRun run = Wait(pid);
  // The child's descriptor shares this file offset, which its writes moved to the end.
  lseek(err_fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(err_fd, buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<std::size_t>(n));
  close(err_fd);
  return run;
}

ChildRun ForkMeasured(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Stays 255 if body throws. Only the low eight bits reach the parent: a result of 256 reads as
    // 0.
    int code = 255;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  return Wait(pid);
}

}  // namespace xav::test
