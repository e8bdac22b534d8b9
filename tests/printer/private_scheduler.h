#pragma once
// A CUPS scheduler of the test's own: cupsd with its configuration, spool
// and socket in a fresh temporary directory, listening on that socket only,
// so tests running side by side never meet. Its queues have a backend that
// writes every job, byte for byte, into a file, so a test reads back what
// the printer would have got: on a raw queue the bytes sent, on a queue
// with a driver what the system's filters made of them.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace xav::test {

class PrivateScheduler {
 public:
  // Starts cupsd and waits until it answers. Throws, with the scheduler's
  // log, when it cannot run here: a test that needs it must fail, not pass
  // without having printed.
  PrivateScheduler();
  // Stops cupsd by its pid and removes the directory.
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // What CUPS_SERVER names to reach this scheduler.
  const std::string& server() const { return socket_; }
  // The scheduler's configuration directory (no client settings in it).
  std::filesystem::path config_directory() const { return root_ / "etc"; }

  // Runs an administration command (lpadmin, cupsdisable, cupsreject ...)
  // against this scheduler; throws with its output when it fails.
  void Admin(const std::vector<std::string>& command) const;
  // A raw queue (no driver) that is enabled, accepts jobs and prints into
  // files.
  void AddQueue(const std::string& name) const;
  // The same with the driver that a PPD names, and its filters.
  void AddQueueWithPpd(const std::string& name, const std::filesystem::path& ppd) const;
  // While a queue is held, its backend waits before it takes a job, so the
  // queue shows as printing.
  void HoldQueue(const std::string& name, bool hold) const;
  // The jobs the queue has printed so far, oldest first.
  std::vector<std::string> PrintedJobs(const std::string& name) const;
  // Waits (20 s at most) until the queue has printed count jobs; throws when
  // they do not come. A filter chain finishes a job some time after the
  // scheduler has accepted it.
  std::vector<std::string> WaitForPrintedJobs(const std::string& name, std::size_t count) const;

 private:
  std::filesystem::path OutputOf(const std::string& name) const { return root_ / "out" / name; }
  std::string Log() const;

  std::filesystem::path root_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace xav::test
