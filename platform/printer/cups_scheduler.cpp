#include "platform/printer/cups_scheduler.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "failure/failure.h"
#include "platform/printer/cups_library.h"

namespace xav {
namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;
// IPP allows job names of up to 255 octets.
constexpr std::size_t kMaxJobName = 255;

struct HttpCloser {
  const CupsFunctions* cups;
  void operator()(http_t* http) const { cups->httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

class Destinations {
 public:
  Destinations(const CupsFunctions& cups, http_t* http) : cups_(cups), count_(cups.cupsGetDests2(http, &dests_)) {}
  ~Destinations() { cups_.cupsFreeDests(count_, dests_); }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  const cups_dest_t* begin() const { return dests_; }
  const cups_dest_t* end() const { return dests_ + count_; }
  bool empty() const { return count_ == 0; }

 private:
  const CupsFunctions& cups_;
  cups_dest_t* dests_ = nullptr;
  int count_;
};

// Without this libcups would ask for a password on the terminal, under the
// window; a scheduler that wants one simply refuses.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

Connection Connect(const CupsFunctions& cups, std::chrono::milliseconds timeout) {
  cups.cupsSetPasswordCB2(NoPassword, nullptr);
  // The time limit covers the connection itself; httpSetTimeout then covers
  // every wait for an answer on it.
  http_t* http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(),
                                   /*blocking=*/1, static_cast<int>(timeout.count()), nullptr);
  if (http) {
    cups.httpSetTimeout(http, std::chrono::duration<double>(timeout).count(), nullptr, nullptr);
  }
  return Connection(http, HttpCloser{&cups});
}

std::optional<std::string> OptionOf(const CupsFunctions& cups, const cups_dest_t& dest, const char* name) {
  const char* value = cups.cupsGetOption(name, dest.num_options, dest.options);
  if (!value) return std::nullopt;
  return std::string(value);
}

PrinterQueue QueueOf(const CupsFunctions& cups, const cups_dest_t& dest) {
  PrinterQueue queue;
  queue.name = dest.name;
  if (auto state = OptionOf(cups, dest, "printer-state")) queue.state = std::atoi(state->c_str());
  if (auto accepting = OptionOf(cups, dest, "printer-is-accepting-jobs")) {
    queue.accepting_jobs = *accepting == "true";
  }
  if (auto reasons = OptionOf(cups, dest, "printer-state-reasons")) {
    queue.state_reasons = SplitStateReasons(*reasons);
  }
  queue.make_and_model = OptionOf(cups, dest, "printer-make-and-model");
  return queue;
}

// Instances ("name/instance") are option sets of a queue, not queues; only
// the default destination may be one, and then it stands for its queue.
std::vector<PrinterQueue> PortOrder(const CupsFunctions& cups, const Destinations& dests) {
  const cups_dest_t* first = nullptr;
  for (const cups_dest_t& dest : dests) {
    if (dest.is_default) {
      first = &dest;
      break;
    }
  }
  for (const cups_dest_t& dest : dests) {
    if (first) break;
    if (!dest.instance) first = &dest;
  }
  std::vector<PrinterQueue> ports;
  if (!first) return ports;
  ports.push_back(QueueOf(cups, *first));
  for (const cups_dest_t& dest : dests) {
    if (ports.size() == static_cast<std::size_t>(3)) break;
    if (!dest.instance && std::strcmp(dest.name, first->name) != 0) {
      ports.push_back(QueueOf(cups, dest));
    }
  }
  return ports;
}

// A request that failed with a client error was answered, and refused; one
// that failed on the way (no connection, no answer in time) reports a
// server error of libcups's own.
bool SchedulerAnswered(ipp_status_t status) { return status < IPP_STATUS_ERROR_INTERNAL; }

// job-name is UTF-8; a DOS file name may hold 8-bit characters, which the
// scheduler would reject along with the job.
std::string JobName(std::string_view title) {
  std::string name;
  for (char c : title.substr(0, kMaxJobName)) {
    const auto byte = static_cast<unsigned char>(c);
    name += byte >= 32 && byte < 127 ? c : '?';
  }
  return name;
}

}  // namespace

CupsScheduler::CupsScheduler(std::chrono::milliseconds timeout, std::string library)
    : timeout_(timeout), library_(std::move(library)) {}

std::optional<std::vector<PrinterQueue>> CupsScheduler::PortQueues() const {
  // Without libcups there is no scheduler to ask, as when none answers.
  const CupsFunctions* cups = LoadCupsLibrary(library_);
  if (!cups) return std::nullopt;
  const Connection http = Connect(*cups, timeout_);
  if (!http) return std::nullopt;
  const Destinations dests(*cups, http.get());
  // No queues at all comes back as an error (not found) that the scheduler
  // itself gave.
  if (dests.empty() && !SchedulerAnswered(cups->cupsLastError())) return std::nullopt;
  return PortOrder(*cups, dests);
}

bool CupsScheduler::QueueHasPpd(const std::string& queue) const {
  const CupsFunctions* cups = LoadCupsLibrary(library_);
  if (!cups) return true;
  const Connection http = Connect(*cups, timeout_);
  if (!http) return true;
  // The PPD itself is of no use here; it is read into nothing. For a class
  // the scheduler answers with the PPD of a member.
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return true;
  const std::string resource = "/printers/" + queue + ".ppd";
  const http_status_t status = cups->cupsGetFd(http.get(), resource.c_str(), nowhere);
  close(nowhere);
  return status != HTTP_STATUS_NOT_FOUND;
}

void CupsScheduler::SubmitJob(const std::string& queue, std::string_view title, std::string_view format,
                              std::string_view bytes) const {
  std::string why_not_loaded;
  const CupsFunctions* cups = LoadCupsLibrary(library_, &why_not_loaded);
  if (!cups) {
    throw Failure(failure_number::kDeviceIoError, "job for " + queue + ": " + why_not_loaded);
  }
  const Connection http = Connect(*cups, timeout_);
  if (!http) {
    throw Failure(failure_number::kDeviceIoError, "job for " + queue + ": the print scheduler does not answer");
  }
  const std::string name = JobName(title);
  const int job = cups->cupsCreateJob(http.get(), queue.c_str(), name.c_str(), 0, nullptr);
  if (job <= 0) {
    throw Failure(failure_number::kDeviceIoError, "job for " + queue + " refused: " + cups->cupsLastErrorString());
  }

  const std::string document_format(format);
  bool sent = cups->cupsStartDocument(http.get(), queue.c_str(), job, name.c_str(), document_format.c_str(),
                                      /*last_document=*/1) == HTTP_STATUS_CONTINUE;
  while (sent && !bytes.empty()) {
    const std::string_view chunk = bytes.substr(0, kWriteChunk);
    sent = cups->cupsWriteRequestData(http.get(), chunk.data(), chunk.size()) == HTTP_STATUS_CONTINUE;
    bytes.remove_prefix(chunk.size());
  }
  if (sent) sent = cups->cupsFinishDocument(http.get(), queue.c_str()) <= IPP_STATUS_OK_CONFLICTING;
  if (!sent) {
    const std::string why = cups->cupsLastErrorString();
    // Half a document must not print; the broken connection may not take
    // the request, so a fresh one carries it.
    if (const Connection again = Connect(*cups, timeout_)) {
      cups->cupsCancelJob2(again.get(), queue.c_str(), job, 0);
    }
    throw Failure(failure_number::kDeviceIoError, "job for " + queue + " broke off: " + why);
  }
}

}  // namespace xav
