#pragma once
// The CUPS scheduler, through libcups: which queue stands for which printer
// port, whether a queue has a driver, and jobs. libcups is loaded at the
// first call (cups_library.h); where it cannot be, no scheduler answers.
// libcups finds the scheduler itself (CUPS_SERVER, its client.conf, else
// the local one); every connection made here has a time limit, so a
// scheduler that does not answer cannot hold the program.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_queue.h"

namespace xav {

// The libcups to load, as the package depends on it.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

class CupsScheduler {
 public:
  // library: the libcups to load, by the name the dynamic loader looks up.
  explicit CupsScheduler(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                         std::string library = kCupsLibraryName);

  // The queues for ports 1, 2 and 3, as far as there are queues: port 1 is
  // the default destination (the first queue when none is the default),
  // ports 2 and 3 the other queues in the scheduler's order. Nothing when
  // no scheduler answers or libcups cannot be loaded.
  std::optional<std::vector<PrinterQueue>> PortQueues() const;

  // False when the scheduler says that the queue has no PPD, the mark of a
  // queue without a driver; true when it has one, and when it cannot tell
  // (a job for a queue with a driver is the likelier to print).
  bool QueueHasPpd(const std::string& queue) const;

  // Sends bytes as one job of the given document format; a raw one passes
  // through without any filter. Throws a Failure when the job is refused or
  // breaks off (a job that broke off is cancelled), and when libcups cannot
  // be loaded.
  void SubmitJob(const std::string& queue, std::string_view title, std::string_view format,
                 std::string_view bytes) const;

 private:
  std::chrono::milliseconds timeout_;
  std::string library_;
};

}  // namespace xav
