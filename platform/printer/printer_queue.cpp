#include "platform/printer/printer_queue.h"

#include <array>
#include <string_view>

namespace xav {
namespace {

constexpr int kStateStopped = 5;

// The reasons that a parallel port would show as "not selected" or "paper
// out". Anything else (media-low, toner-low, connecting-to-device ...)
// leaves the printer ready.
constexpr std::array<std::string_view, 4> kBlockingReasons{"media-empty", "media-needed", "offline", "paused"};

// A reason may carry a severity suffix; "offline-report" is "offline".
std::string_view WithoutSeverity(std::string_view reason) {
  for (std::string_view suffix : {"-error", "-warning", "-report"}) {
    if (reason.size() > suffix.size() && reason.ends_with(suffix)) {
      return reason.substr(0, reason.size() - suffix.size());
    }
  }
  return reason;
}

bool IsBlocking(std::string_view reason) {
  const std::string_view bare = WithoutSeverity(reason);
  for (std::string_view blocking : kBlockingReasons) {
    if (bare == blocking) return true;
  }
  return false;
}

}  // namespace

bool QueueIsReady(const PrinterQueue& queue) {
  if (!queue.state || *queue.state == kStateStopped) return false;
  if (!queue.accepting_jobs || !*queue.accepting_jobs) return false;
  for (const std::string& reason : queue.state_reasons) {
    if (IsBlocking(reason)) return false;
  }
  return true;
}

bool QueueIsRaw(const std::optional<std::string>& make_and_model, bool has_ppd) {
  return !has_ppd || make_and_model == kRawQueueModel;
}

std::vector<std::string> SplitStateReasons(const std::string& reasons) {
  std::vector<std::string> split;
  std::size_t start = 0;
  while (start <= reasons.size()) {
    std::size_t comma = reasons.find(',', start);
    if (comma == std::string::npos) comma = reasons.size();
    if (comma > start) split.push_back(reasons.substr(start, comma - start));
    start = comma + 1;
  }
  return split;
}

}  // namespace xav
