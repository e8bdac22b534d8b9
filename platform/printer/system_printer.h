#pragma once
// The machine's printer: the CUPS scheduler when one answers, else the
// parallel port devices. Each call asks afresh, so a scheduler started or
// stopped while the program runs is noticed at the next press of Print.
#include <string_view>

#include "platform/printer/cups_scheduler.h"
#include "platform/printer/parallel_ports.h"
#include "platform/printer/printer.h"

namespace xav {

class SystemPrinter final : public Printer {
 public:
  explicit SystemPrinter(CupsScheduler scheduler = CupsScheduler(), ParallelPorts ports = ParallelPorts());

  Readiness PrinterReady(int port) override;
  // To port 1's queue, or to /dev/lp0 when no scheduler answers. A queue
  // without a driver and /dev/lp0 get the bytes as they are, a queue with
  // a driver the text as UTF-8; XAVCIS_PRINT_FORMAT (raw or text) forces
  // the form for every queue.
  void PrintJob(std::string_view title, std::string_view bytes) override;

 private:
  CupsScheduler scheduler_;
  ParallelPorts ports_;
};

}  // namespace xav
