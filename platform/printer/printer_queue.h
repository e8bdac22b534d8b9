#pragma once
// A print queue of the CUPS scheduler as the program judges it: what the
// scheduler reports of its state and its driver, the rule that turns the
// state into "selected and has paper", and the rule that tells a queue
// without a driver.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xav {

struct PrinterQueue {
  std::string name;
  // printer-state: 3 idle, 4 processing, 5 stopped; nothing when not reported.
  std::optional<int> state;
  // printer-is-accepting-jobs; nothing when not reported.
  std::optional<bool> accepting_jobs;
  // printer-state-reasons as reported, "none" included.
  std::vector<std::string> state_reasons;
  // printer-make-and-model; nothing when not reported.
  std::optional<std::string> make_and_model;
};

// What CUPS reports as the make and model of a queue without a driver.
inline constexpr std::string_view kRawQueueModel = "Local Raw Printer";

// True for a queue that is not stopped, takes jobs and reports no reason
// that stands for an off-line printer or one without paper. A busy printer
// is ready; a queue that leaves its state unreported is not.
bool QueueIsReady(const PrinterQueue& queue);

// True for a queue without a driver, which passes each job to its device
// as it was sent: CUPS reports it as the local raw printer, or it has no
// PPD. Every other queue has a driver.
bool QueueIsRaw(const std::optional<std::string>& make_and_model, bool has_ppd);

// The reasons of a comma-separated printer-state-reasons value.
std::vector<std::string> SplitStateReasons(const std::string& reasons);

}  // namespace xav
