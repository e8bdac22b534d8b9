#include "platform/printer/printer_queue.h"

#include <gtest/gtest.h>

namespace xav {
namespace {

using Reasons = std::vector<std::string>;

TEST(QueueIsReady, SelectedAndWithPaper) {
  struct Case {
    std::optional<int> state;
    std::optional<bool> accepting;
    Reasons reasons;
    bool ready;
  } cases[] = {
      {3, true, {"none"}, true},
      {4, true, {"none"}, true},              // busy printing
      {5, true, {"paused"}, false},           // stopped
      {5, true, {"none"}, false},             // stopped, whatever the reasons say
      {3, false, {"none"}, false},            // rejecting jobs
      {std::nullopt, true, {"none"}, false},  // state not reported
      {3, std::nullopt, {"none"}, false},     // acceptance not reported
      {3, true, {}, true},
      {3, true, {"media-empty"}, false},
      {3, true, {"media-empty-error"}, false},
      {3, true, {"media-needed-warning"}, false},
      {3, true, {"offline-report"}, false},
      {3, true, {"offline"}, false},
      {3, true, {"paused"}, false},
      {3, true, {"toner-low-report", "media-empty-report"}, false},
      {3, true, {"media-low-warning"}, true},  // paper still there
      {3, true, {"toner-low-report", "connecting-to-device"}, true},
      {3, true, {"offline-xyz"}, true},  // not a severity suffix
      {3, true, {"media-empty-other"}, true},
  };
  for (const auto& c : cases) {
    const PrinterQueue queue{"q", c.state, c.accepting, c.reasons, {}};
    EXPECT_EQ(QueueIsReady(queue), c.ready)
        << "state " << c.state.value_or(-1) << " accepting " << c.accepting.value_or(false) << " reasons "
        << ::testing::PrintToString(c.reasons);
  }
}

TEST(QueueIsRaw, NoDriverWhenReportedRawOrWithoutPpd) {
  struct Case {
    std::optional<std::string> make_and_model;
    bool has_ppd;
    bool raw;
  } cases[] = {
      {"Local Raw Printer", false, true},    // lpadmin without a driver
      {"Local Raw Printer", true, true},     // reported raw, whatever else is found
      {"Generic PDF Printer", true, false},  // a PPD's driver
      {"Generic PDF Printer", false, true},  // a model but nothing to drive it
      {"Local Printer Class", true, false},  // a class answers with a member's PPD
      {"Local Printer Class", false, true},  // a class of raw queues
      {std::nullopt, true, false},          {std::nullopt, false, true},
      {"Local Raw Printer 2", true, false},  // a model name that merely begins so
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QueueIsRaw(c.make_and_model, c.has_ppd), c.raw)
        << c.make_and_model.value_or("(none)") << (c.has_ppd ? " with" : " without") << " PPD";
  }
}

TEST(SplitStateReasons, CommaSeparated) {
  EXPECT_EQ(SplitStateReasons("none"), Reasons{"none"});
  EXPECT_EQ(SplitStateReasons("media-empty-error,offline-report"), (Reasons{"media-empty-error", "offline-report"}));
  EXPECT_EQ(SplitStateReasons(""), Reasons{});
}

}  // namespace
}  // namespace xav
