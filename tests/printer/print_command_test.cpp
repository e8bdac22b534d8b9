/*
 * Runs PrintActiveFile on a real file, with doubles for the window and the printer, and checks the
 * job's bytes and the order of effects. FakePrinter writes into the RecordingView's log, so a
 * single list shows probes, start, job, end and boxes in sequence. Bench wires the parts together
 * and clears the log after loading, which leaves only what Print causes. Failures come from a
 * deleted file, a faulted read or a printer told to refuse.
 */
#include "app/print_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "failure/failure.h"
#include "platform/posix_file_system.h"
#include "tests/doubles/recording_view.h"
#include "tests/printer/readiness_printer.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

using test::FaultyFileSystem;
using test::FileOp;
using test::RecordingView;
using test::ScratchDirectory;
using test::WriteFile;
using Log = std::vector<std::string>;

// A printer whose ports answer as told; probes and jobs go into the view's
// log, so their order against the window's effects shows.
class FakePrinter final : public Printer {
 public:
  explicit FakePrinter(RecordingView& view) : view_(view) {}

  Readiness PrinterReady(int port) override {
    view_.log.push_back("probe " + std::to_string(port));
    // The port number is the index, so slot 0 only pads the array; a port beyond 3 throws from
    // at().
    return ready.at(static_cast<std::size_t>(port));
  }
  void PrintJob(std::string_view title, std::string_view bytes) override {
    // Logged before the refusal, so a refused job leaves a log entry but nothing in jobs.
    view_.log.push_back("job " + std::string(title));
    if (refuse_with) throw Failure(*refuse_with, "the printer said no");
    jobs.emplace_back(bytes);
  }

  std::array<Readiness, 4> ready{Readiness::kNotReady, Readiness::kReady, Readiness::kNotReady, Readiness::kNotReady};
  std::optional<int> refuse_with;
  std::vector<std::string> jobs;

 private:
  RecordingView& view_;
};

// A window showing the capture, its file, and a printer with port 1 ready.
struct Bench {
  Bench() {
    WriteFile("CAPTURE.LOG", "ONE\r\nTWO\r\n");
    view.CaptureLoadStarted();
    // This text differs from the file's content on purpose: a job holding ONE and TWO must have
    // come from the file and not from the window.
    view.FileTextRead("what Text1 shows");
    view.CaptureLoaded("CAPTURE.LOG");
    view.log.clear();
  }
  void Print() { PrintActiveFile(view, files, printer); }

  // Nothing of the window stays changed by a print, whatever its outcome:
  // a print that started has ended.
  void ExpectWindowAsBefore() const {
    EXPECT_EQ(view.ActiveFileName(), "CAPTURE.LOG");
    EXPECT_EQ(view.text, "what Text1 shows");
    // Comparing counts also covers a print that never started, where both are zero.
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "print started"),
              std::count(view.log.begin(), view.log.end(), "print ended"));
  }

  // Declaration order matters: files is built from real_files and printer from view, so each must
  // follow what it uses.
  ScratchDirectory dir;
  PosixFileSystem real_files;
  FaultyFileSystem files{real_files};
  RecordingView view;
  FakePrinter printer{view};
};

TEST(PrintCommand, ShowsPrintingWhileTheJobGoesOut) {
  Bench b;
  b.Print();
  // Port 2 does not appear, because the probing stops at the first ready port.
  EXPECT_EQ(b.view.log, (Log{"probe 1", "print started", "job CAPTURE.LOG", "print ended"}));
  EXPECT_EQ(b.printer.jobs, Log{"ONE\r\nTWO\r\n\f\r\n"});
  EXPECT_TRUE(b.view.boxes.empty());
  b.ExpectWindowAsBefore();
}

TEST(PrintCommand, Port2ReadyIsEnoughWhenPort1IsNot) {
  Bench b;
  b.printer.ready[1] = Readiness::kNotReady;
  b.printer.ready[2] = Readiness::kReady;
  b.Print();
  // Guards the slice below, which would run past the end of a shorter log.
  ASSERT_GE(b.view.log.size(), 3u);
  EXPECT_EQ(Log(b.view.log.begin(), b.view.log.begin() + 3), (Log{"probe 1", "probe 2", "print started"}));
  EXPECT_EQ(b.printer.jobs.size(), 1u);
}

TEST(PrintCommand, NoPortReadyGivesOnlyTheBox) {
  Bench b;
  b.printer.ready[1] = Readiness::kNotReady;
  b.Print();
  // Nothing starts: the window stays as it was, ConvLabel too.
  EXPECT_EQ(b.view.log, (Log{"probe 1", "probe 2", "beep", "box RECOVERABLE PRINT ERROR"}));
  ASSERT_EQ(b.view.boxes.size(), 1u);
  EXPECT_EQ(b.view.boxes[0].text, "Your printer is not ready.");
  EXPECT_TRUE(b.view.boxes[0].beeped);
  EXPECT_TRUE(b.printer.jobs.empty());
}

// CR, LF and CR LF each end a line, and each goes out as CR LF. So "A\nB\rC\r\n" becomes three
// lines plus the form feed line, and an empty file gives the form feed line alone.
TEST(PrintCommand, EveryLineWithCrLfThenAFormFeedLine) {
  struct Case {
    std::string file;
    std::string job;
  } cases[] = {
      {"", "\f\r\n"},
      {"\r\n", "\r\n\f\r\n"},
      {"A\r\n\r\n\r\nB", "A\r\n\r\n\r\nB\r\n\f\r\n"},  // empty lines kept, last line ended
      {"A\nB\rC\r\n", "A\r\nB\r\nC\r\n\f\r\n"},
      {"\x80\xB0\xFF \f\r\n", "\x80\xB0\xFF \f\r\n\f\r\n"},  // 8-bit and control bytes as they are
  };
  Bench b;
  for (const auto& c : cases) {
    WriteFile("CAPTURE.LOG", c.file);
    // The same Bench serves all cases and the printer keeps its jobs, so the previous one must go
    // before the comparison.
    b.printer.jobs.clear();
    b.Print();
    EXPECT_EQ(b.printer.jobs, Log{c.job}) << ::testing::PrintToString(c.file);
  }
}

// The last two cases carry the same error number, 57; only "while reading" or "while printing"
// tells which step failed. The file is read after the print has started, so even a missing file
// must go through "print ended".
TEST(PrintCommand, FailuresAreReportedAndTheWindowRestored) {
  struct Case {
    const char* what;
    std::function<void(Bench&)> arrange;
    std::string text;
  } cases[] = {
      {"file gone", [](Bench&) { std::filesystem::remove("CAPTURE.LOG"); },
       "File not found (error 53)\r\nwhile reading CAPTURE.LOG.\r\n"},
      {"read fails half way", [](Bench& b) { b.files.FailOnce(FileOp::kReadLine, 2, EIO); },
       "Device I/O error (error 57)\r\nwhile reading CAPTURE.LOG.\r\n"},
      {"job refused", [](Bench& b) { b.printer.refuse_with = failure_number::kDeviceIoError; },
       "Device I/O error (error 57)\r\nwhile printing CAPTURE.LOG.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    c.arrange(b);
    b.Print();
    ASSERT_EQ(b.view.boxes.size(), 1u);
    EXPECT_EQ(b.view.boxes[0].title, "PRINT ERROR");
    EXPECT_EQ(b.view.boxes[0].text, c.text);
    EXPECT_TRUE(b.view.boxes[0].beeped);
    ASSERT_GE(b.view.log.size(), 3u);
    // Only the tail is compared, since the entries before it differ: a refused job is logged,
    // while a failed read never reaches the printer.
    EXPECT_EQ(Log(b.view.log.end() - 3, b.view.log.end()),
              (Log{"print ended", "beep", "box PRINT ERROR"}));  // once the window is restored
    EXPECT_TRUE(b.printer.jobs.empty());                         // nothing half printed
    b.ExpectWindowAsBefore();
  }
}

}  // namespace
}  // namespace xav
