// Captures of a gigabyte, made sparse in a scratch directory: the line
// limit or the line-length cap stops the work, and memory stays bounded
// (measured as the peak resident memory of a child process).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/robustness/child_process.h"
#include "tests/robustness/editor_run.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

constexpr std::uintmax_t kGigabyte = 1ull << 30;
// A quarter of the capture: far below holding it, far above what the
// 16 MiB line cap and the tables need, with a sanitizer's overhead.
constexpr long kMemoryBoundKib = 256 * 1024;
const std::string kCnf = "1,2,3,4,5,6,7,8,9,2,1,12,13,14\r\n";
const std::string kObservation = "ABC SA 1250 CLR 15 226/12/05/0000/029\r\n";

std::uintmax_t LinesOfHeader(const std::string& name) {
  const std::string text = ReadFile(name);
  return static_cast<std::uintmax_t>(std::count(text.begin(), text.end(), '\n'));
}

test::ChildRun Convert() { return test::RunMeasured({test::BuiltProgram("app/xavcis-convert"), "CAPTURE.LOG"}); }

TEST(LargeCaptures, AGigabyteOfLinesStopsAtTheLineLimit) {
  test::ScratchDirectory dir;
  WriteFile("XAV.CNF", kCnf);
  WriteFile("ABC-MET.DAT", "old\r\n");
  std::string lines = kObservation;
  while (lines.size() < 2 * 1024 * 1024) lines += "ZZZ stored line\r\n";
  WriteFile("CAPTURE.LOG", lines);
  fs::resize_file("CAPTURE.LOG", kGigabyte);  // the rest is a hole, never reached
  const test::ChildRun run = Convert();
  EXPECT_EQ(run.exit_status, 3) << run.err;  // stopped at the line limit, silently
  EXPECT_LT(run.max_rss_kib, kMemoryBoundKib);
  EXPECT_EQ(LinesOfHeader("1_XAV.DAT"), 8u);
  EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n");
}

// Lines of a mebibyte each, every one within the line cap and far fewer
// than the line limit: held together they would be the whole gigabyte.
TEST(LargeCaptures, AGigabyteOfLongLinesIsOutOfStringSpace) {
  test::ScratchDirectory dir;
  WriteFile("XAV.CNF", kCnf);
  WriteFile("ABC-MET.DAT", "old\r\n");
  WriteFile("CAPTURE.LOG", kObservation);
  fs::resize_file("CAPTURE.LOG", kGigabyte);
  {
    std::fstream capture("CAPTURE.LOG", std::ios::in | std::ios::out | std::ios::binary);
    for (std::uintmax_t end = 2 << 20; end <= kGigabyte; end += 1 << 20) {
      capture.seekp(static_cast<std::streamoff>(end - 2));
      capture.write("\r\n", 2);
    }
  }
  const test::ChildRun run = Convert();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("Reference error number = DOPAR 14\n"), std::string::npos) << run.err;
  EXPECT_LT(run.max_rss_kib, kMemoryBoundKib);
  EXPECT_EQ(LinesOfHeader("1_XAV.DAT"), 8u);
  EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n");
}

// The window shows what fits of such a capture; Convert then meets the
// endless line and ends with DOPAR 14.
TEST(LargeCaptures, AGigabyteWithoutLineEndsLoadsAndFailsToConvert) {
  test::ScratchDirectory dir;
  WriteFile("XAV.CNF", kCnf);
  WriteFile("CAPTURE.LOG", "");
  fs::resize_file("CAPTURE.LOG", kGigabyte);
  const test::ChildRun run = Convert();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("Reference error number = DOPAR 14\n"), std::string::npos) << run.err;
  EXPECT_LT(run.max_rss_kib, kMemoryBoundKib);
  EXPECT_EQ(LinesOfHeader("1_XAV.DAT"), 8u);
}

// The capture grows to a gigabyte without line ends after the window has
// loaded it: Convert reads its lines up to the cap and ends with DOPAR 14.
TEST(LargeCaptures, AGigabyteLineMetByConvertIsDopar14) {
  test::ScratchDirectory dir;
  WriteFile("XAV.CNF", kCnf);
  WriteFile("CAPTURE.LOG", kObservation);
  WriteFile("ABC-MET.DAT", "old\r\n");
  const test::ChildRun run = test::ForkMeasured([] {
    test::EditorRun window;
    if (!window.Load()) return 101;
    fs::resize_file("CAPTURE.LOG", kGigabyte);
    const ConversionResult result = window.ConvertClick();
    if (window.view.boxes.size() != 1) return 102;
    if (result.outcome != ConversionResult::Outcome::kFailed) return 103;
    if (window.view.boxes[0].text.find("DOPAR " + std::to_string(result.failure_number) + "\r\n") ==
        std::string::npos) {
      return 104;
    }
    return result.failure_number;
  });
  EXPECT_EQ(run.exit_status, 14);
  EXPECT_LT(run.max_rss_kib, kMemoryBoundKib);
  EXPECT_EQ(LinesOfHeader("1_XAV.DAT"), 8u);  // the reading failed: the header alone
  EXPECT_EQ(ReadFile("ABC-MET.DAT"), "old\r\n");
}

}  // namespace
}  // namespace xav
