#pragma once
// A print queue of the CUPS scheduler as the readiness probe judges it:
// what the scheduler reports of its state, and the rule that turns that
// into "selected and has paper".
#include <optional>
#include <string>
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
};

// True for a queue that is not stopped, takes jobs and reports no reason
// that stands for an off-line printer or one without paper. A busy printer
// is ready; a queue that leaves its state unreported is not.
bool QueueIsReady(const PrinterQueue& queue);

// The reasons of a comma-separated printer-state-reasons value.
std::vector<std::string> SplitStateReasons(const std::string& reasons);

}  // namespace xav
