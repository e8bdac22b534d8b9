#include "platform/printer/system_printer.h"

#include <exception>
#include <utility>

#include "text/failure.h"

namespace xav {

SystemPrinter::SystemPrinter(CupsScheduler scheduler, ParallelPorts ports)
    : scheduler_(std::move(scheduler)), ports_(std::move(ports)) {}

int SystemPrinter::PrinterReady(int port) {
  if (port < kFirstPrinterPort || port > kLastPrinterPort) return kPrinterNotReady;
  try {
    const auto queues = scheduler_.PortQueues();
    if (!queues) return ports_.PrinterReady(port);
    const auto index = static_cast<std::size_t>(port - 1);
    return index < queues->size() && QueueIsReady((*queues)[index]) ? kPrinterReady
                                                                    : kPrinterNotReady;
  } catch (const std::exception&) {
    // A probe that cannot finish has not found a ready printer.
    return kPrinterNotReady;
  }
}

void SystemPrinter::PrintJob(std::string_view title, std::string_view bytes) {
  const auto queues = scheduler_.PortQueues();
  if (!queues) {
    ports_.Write(bytes);
    return;
  }
  if (queues->empty()) {
    throw Failure(failure_number::kDeviceIoError, "the print scheduler has no printer queue");
  }
  scheduler_.SubmitRawJob(queues->front().name, title, bytes);
}

}  // namespace xav
