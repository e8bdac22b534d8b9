#include "platform/printer/parallel_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/errno_failure.h"

namespace xav {
namespace {

constexpr unsigned char kSelected = LP_PSELECD;  // 0x10
constexpr unsigned char kPaperOut = LP_POUTPA;   // 0x20
constexpr auto kRetryPause = std::chrono::milliseconds(20);

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

std::optional<unsigned char> ReadParallelPortStatus(const std::string& device) {
  // O_NONBLOCK: the lp driver would otherwise refuse to open, or wait for,
  // a printer that is off line, which is just what the probe asks about.
  Descriptor fd(open(device.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  int status = 0;
  if (ioctl(fd.get(), LPGETSTATUS, &status) != 0) return std::nullopt;
  return static_cast<unsigned char>(status);
}

bool StatusMeansReady(unsigned char status) { return (status & kSelected) != 0 && (status & kPaperOut) == 0; }

ParallelPorts::ParallelPorts(PortStatusSource status, Devices devices, std::chrono::milliseconds stall_limit)
    : status_(std::move(status)), devices_(std::move(devices)), stall_limit_(stall_limit) {}

Readiness ParallelPorts::PrinterReady(int port) const {
  if (port < kFirstPrinterPort || port > kLastPrinterPort) return Readiness::kNotReady;
  const std::optional<unsigned char> status = status_(devices_[static_cast<std::size_t>(port - 1)]);
  return ReadinessOf(status && StatusMeansReady(*status));
}

void ParallelPorts::Write(std::string_view bytes) const {
  const std::string& device = devices_[0];
  // Without O_NONBLOCK a printer that goes off line in the middle of the
  // job would hold the program for good; with it, the driver says EAGAIN
  // and the loop below decides how long to wait.
  Descriptor fd(open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) ThrowErrnoFailure(errno, "opening", device);
  auto last_progress = std::chrono::steady_clock::now();
  while (!bytes.empty()) {
    const ssize_t written = write(fd.get(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      last_progress = std::chrono::steady_clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || errno == EAGAIN) {
      if (std::chrono::steady_clock::now() - last_progress > stall_limit_) {
        ThrowErrnoFailure(ETIMEDOUT, "writing to", device);
      }
      std::this_thread::sleep_for(kRetryPause);
      continue;
    }
    ThrowErrnoFailure(errno, "writing to", device);
  }
  if (close(fd.release()) != 0) ThrowErrnoFailure(errno, "closing", device);
}

}  // namespace xav
