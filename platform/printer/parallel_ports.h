#pragma once
// The printer ports of a machine without a print scheduler: the parallel
// port devices /dev/lp0, /dev/lp1 and /dev/lp2 for ports 1, 2 and 3.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/printer.h"

namespace xav {

// The status byte of the parallel port device at a path, or nothing when
// the device cannot be opened or asked.
using PortStatusSource = std::function<std::optional<unsigned char>(const std::string& device)>;

// The real source: LPGETSTATUS on the device, opened without waiting for
// the printer.
std::optional<unsigned char> ReadParallelPortStatus(const std::string& device);

// Selected (16) and not out of paper (32); busy, acknowledge and error
// bits do not matter.
bool StatusMeansReady(unsigned char status);

class ParallelPorts {
 public:
  using Devices = std::array<std::string, 3>;
  static Devices StandardDevices() { return {"/dev/lp0", "/dev/lp1", "/dev/lp2"}; }

  explicit ParallelPorts(PortStatusSource status = ReadParallelPortStatus, Devices devices = StandardDevices(),
                         std::chrono::milliseconds stall_limit = std::chrono::seconds(30));

  // Ready when the port's status means so; ports outside 1 to 3 are not
  // asked and are not ready.
  Readiness PrinterReady(int port) const;
  // Writes bytes to port 1's device. A printer that takes nothing for the
  // stall limit ends the job with a Failure, as does any write error.
  void Write(std::string_view bytes) const;

 private:
  PortStatusSource status_;
  Devices devices_;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace xav
