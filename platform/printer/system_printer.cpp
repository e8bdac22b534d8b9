/*
 * Both calls first ask the scheduler for its queues and turn to the parallel ports only when no
 * list comes back; an empty list still counts as a scheduler. The probe turns exceptions into "not
 * ready", while a job lets them reach its caller. A job goes to the first queue, the one the probe
 * judges for port 1.
 */
#include "platform/printer/system_printer.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "failure/failure.h"
#include "platform/printer/job_form.h"

namespace xav {

SystemPrinter::SystemPrinter(CupsScheduler scheduler, ParallelPorts ports)
    : scheduler_(std::move(scheduler)), ports_(std::move(ports)) {}

Readiness SystemPrinter::PrinterReady(int port) {
  if (port < kFirstPrinterPort || port > kLastPrinterPort) return Readiness::kNotReady;
  try {
    const auto queues = scheduler_.PortQueues();
    if (!queues) return ports_.PrinterReady(port);
    const auto index = static_cast<std::size_t>(port - 1);
    // With two queues, port 3 gives index 2, which fails the size test before the element is read.
    return ReadinessOf(index < queues->size() && QueueIsReady((*queues)[index]));
  } catch (const std::exception&) {
    // A probe that cannot finish has not found a ready printer.
    return Readiness::kNotReady;
  }
}

void SystemPrinter::PrintJob(std::string_view title, std::string_view bytes) {
  const auto queues = scheduler_.PortQueues();
  if (!queues) {
    // Nothing but the printer itself reads a parallel port: it takes the
    // device's bytes, whatever the variable asks for.
    ports_.Write(bytes);
    return;
  }
  if (queues->empty()) {
    throw Failure(failure_number::kDeviceIoError, "the print scheduler has no printer queue");
  }
  const PrinterQueue& queue = queues->front();
  std::optional<JobForm> form = ForcedJobForm(std::getenv(kPrintFormatVariable));
  if (!form) {
    // The PPD is asked about only when the variable forces no form, and then even if the model
    // alone would settle it.
    const bool raw = QueueIsRaw(queue.make_and_model, scheduler_.QueueHasPpd(queue.name));
    form = raw ? JobForm::kRaw : JobForm::kText;
  }
  if (*form == JobForm::kRaw) {
    scheduler_.SubmitJob(queue.name, title, kRawDocumentFormat, bytes);
    return;
  }
  const PrintDocument text = TextDocumentOf(bytes);
  scheduler_.SubmitJob(queue.name, title, text.format, text.data);
}

}  // namespace xav
