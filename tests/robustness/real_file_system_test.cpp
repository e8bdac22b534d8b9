// Failures of the real file system, each at its own phase: the capture gone
// after load (53), a station file that is a full device (61), a disk that
// fills up in the middle of a line (61), and a report that an unprivileged
// user may neither delete nor rewrite (70).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/robustness/editor_run.h"
#include "tests/support/program_as_user.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Outcome = ConversionResult::Outcome;

const fs::path kFixture = test::SourcePath("tests/convert/fixtures/basic");

std::string Dopar(int number) {
  return "A PRE-DECODING error occurred.\r\nReference error number = DOPAR " + std::to_string(number) +
         "\r\nCheck CAPTURE.LOG for blatant errors.\r\n";
}

// The fixture's capture, loaded and converted as the window runs them.
struct Window : test::EditorRun {
  Window() {
    fs::copy(kFixture / "CAPTURE.LOG", "CAPTURE.LOG");
    fs::copy(kFixture / "XAV.CNF", "XAV.CNF");
  }
};

std::string ReportHeader() {
  const std::string report = ReadFile(kFixture / "expected/1_XAV.DAT");
  std::size_t at = 0;
  for (int line = 0; line < 8; ++line) at = report.find("\r\n", at) + 2;
  return report.substr(0, at);
}

TEST(RealFileSystemFailures, ACaptureDeletedAfterLoadIsDopar53) {
  test::ScratchDirectory dir;
  Window window;
  WriteFile("DCA-MET.DAT", "old\r\n");
  ASSERT_TRUE(window.editor.Load());
  fs::remove("CAPTURE.LOG");
  window.editor.ConvertClick();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kFailed);
  ASSERT_EQ(window.view.boxes.size(), 1u);
  EXPECT_EQ(window.view.boxes[0].text, Dopar(53));
  EXPECT_EQ(ReadFile("1_XAV.DAT"), ReportHeader());
  EXPECT_EQ(ReadFile("DCA-MET.DAT"), "old\r\n");
}

TEST(RealFileSystemFailures, AStationFileOnAFullDeviceIsDopar61) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::ScratchDirectory dir;
  Window window;
  fs::create_symlink("/dev/full", "DCA-MET.DAT");  // the first station of the list
  WriteFile("MSP-MET.DAT", "old\r\n");
  ASSERT_TRUE(window.editor.Load());
  window.editor.ConvertClick();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kFailed);
  ASSERT_EQ(window.view.boxes.size(), 1u);
  EXPECT_EQ(window.view.boxes[0].text, Dopar(61));
  // Failing at the first station header: the report is whole, the station
  // files after it are untouched, and the link still leads to the device.
  EXPECT_EQ(ReadFile("1_XAV.DAT"), ReadFile(kFixture / "expected/1_XAV.DAT"));
  EXPECT_EQ(ReadFile("MSP-MET.DAT"), "old\r\n");
  EXPECT_TRUE(fs::is_symlink("DCA-MET.DAT"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Links that the user made in the Skyvane directory are written through,
// the way the shell's ">" writes through them: the report's as well as a
// station file's, and the links stay.
TEST(RealFileSystemFailures, LinksTheUserMadeAreWrittenThrough) {
  test::ScratchDirectory dir;
  fs::create_directory("kept");
  WriteFile("kept/REPORT.TXT", "old report\r\n");
  fs::create_directory("skyvane");
  fs::current_path("skyvane");
  Window window;
  fs::create_symlink("../kept/REPORT.TXT", "1_XAV.DAT");
  fs::create_symlink("../kept/DCA.TXT", "DCA-MET.DAT");  // not there yet: made, as ">" makes it
  ASSERT_TRUE(window.editor.Load());
  window.editor.ConvertClick();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kCompleted);
  EXPECT_TRUE(window.view.boxes.empty());
  EXPECT_TRUE(fs::is_symlink("1_XAV.DAT"));
  EXPECT_TRUE(fs::is_symlink("DCA-MET.DAT"));
  EXPECT_EQ(ReadFile("../kept/REPORT.TXT"), ReadFile(kFixture / "expected/1_XAV.DAT"));
  EXPECT_EQ(ReadFile("../kept/DCA.TXT"), ReadFile(kFixture / "expected/DCA-MET.DAT"));
  EXPECT_EQ(ReadFile("MSP-MET.DAT"), ReadFile(kFixture / "expected/MSP-MET.DAT"));
  fs::current_path(dir.path());
}

// A tmpfs of its own, mounted on a directory of the scratch directory and
// gone with it: a disk of 64 KiB that the test can fill.
class SmallDisk {
 public:
  SmallDisk() : path_(fs::current_path() / "disk") {
    fs::create_directory(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0) {
      mounted_ = true;
    } else {
      refusal_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool mounted_ = false;
  std::string refusal_;
};

// Lines of a text that ends with CR LF (an empty text has none).
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find("\r\n", at);
    if (end == std::string::npos) return {"(no CR LF at the end)"};
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The sample session on a disk with one page (4096 bytes) left: tmpfs
// stores a write page by page, so the report line that crosses into the
// next page is stored in part before its write fails with ENOSPC.
TEST(RealFileSystemFailures, AFullDiskLeavesWholeLinesInEveryFile) {
  test::ScratchDirectory dir;
  const fs::path sample = test::SourcePath("samples/skyvane");
  const auto convert = [](test::EditorRun& window) {
    EXPECT_TRUE(window.Load());
    return window.ConvertClick();
  };
  // The report a disk with room enough gets.
  fs::create_directory("lone");
  fs::copy(sample / "capture.log", "lone/capture.log");
  fs::copy(sample / "XAV.CNF", "lone/XAV.CNF");
  fs::current_path("lone");
  test::EditorRun lone_window;
  ASSERT_EQ(convert(lone_window).outcome, Outcome::kCompleted);
  const std::vector<std::string> lone_report = CrLfLines(ReadFile("1_XAV.DAT"));
  ASSERT_GT(lone_report.size(), 8u);
  fs::current_path(dir.path());

  SmallDisk disk;
  if (!disk.mounted()) {
    GTEST_SKIP() << "mounting a tmpfs was refused (" << disk.refusal() << "); this case needs root, as in CI";
  }
  fs::current_path(disk.path());
  fs::copy(sample / "capture.log", "capture.log");
  fs::copy(sample / "XAV.CNF", "XAV.CNF");
  const auto space = fs::space(".");
  ASSERT_GE(space.available, 8192u);
  WriteFile("FILLER", std::string(space.available - 4096, 'f'));
  ASSERT_EQ(fs::space(".").available, 4096u);

  test::EditorRun window;
  const ConversionResult result = convert(window);
  EXPECT_EQ(result.outcome, Outcome::kFailed);
  ASSERT_FALSE(window.view.boxes.empty());
  EXPECT_EQ(window.view.boxes.back().text, Dopar(61));

  // The report holds the lone run's lines up to the first that found no
  // room; after it, only what fitted whole of later decoder blocks (their
  // empty first lines). Before the fix it ended in half a line.
  const std::string report = ReadFile("1_XAV.DAT");
  EXPECT_TRUE(report.ends_with("\r\n")) << ::testing::PrintToString(report.substr(report.size() - 30));
  const std::vector<std::string> lines = CrLfLines(report);
  const auto first_difference = std::mismatch(lines.begin(), lines.end(), lone_report.begin(), lone_report.end()).first;
  EXPECT_GT(first_difference - lines.begin(), 8) << "the header was cut";
  EXPECT_TRUE(std::all_of(first_difference, lines.end(), [](const std::string& line) { return line.empty(); }));
  // A station file that found no room for its header is left empty.
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with("-MET.DAT")) continue;
    const std::string station = ReadFile(name);
    EXPECT_TRUE(station.empty() || station.ends_with("\r\n")) << name;
  }
  fs::current_path(dir.path());
}

// True when every line of part stands in whole, in the same order, among
// the lines of whole: what was written is whole lines, some left out.
bool LinesFromAmong(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const std::string& line : part) {
    at = std::find(at, whole.end(), line);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

// A file-size limit (ulimit -f) is a disk that is full for files beyond a
// size: a write that crosses it stores the part below it, the next fails
// with EFBIG. As found, SIGXFSZ then ended xavcis-convert (status 153) with
// 1_XAV.DAT cut mid-line at the limit; now the limit fails the write as a
// full disk does, with what a full disk gives.
TEST(RealFileSystemFailures, AFileSizeLimitIsAFullDisk) {
  test::ScratchDirectory dir;
  const fs::path sample = test::SourcePath("samples/skyvane");
  const auto converter = [](const std::string& limit = "") {
    return "TZ=UTC faketime -f '2026-12-22 14:35:10' " + limit +
           test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " capture.log";
  };
  const auto copy_sample = [&](const fs::path& to) {
    fs::create_directory(to);
    fs::copy(sample / "capture.log", to / "capture.log");
    fs::copy(sample / "XAV.CNF", to / "XAV.CNF");
  };
  copy_sample("lone");
  ASSERT_EQ(test::RunProgram("cd lone && " + converter()).exit_status, 0);

  struct Case {
    std::uintmax_t limit;  // bytes a file may hold
    int exit_status;
    bool dopar_61;  // the conversion ends with DOPAR 61, after any decoder boxes
  } cases[] = {
      {100, 1, true},    // not even the report's header fits
      {350, 1, true},    // the header, then decoders' boxes; no station file's header fits
      {3000, 4, false},  // decoders' boxes; every station file fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const fs::path limited = "limited-" + std::to_string(c.limit);
    copy_sample(limited);
    // Standard error goes through a pipe, which no file-size limit cuts.
    const test::ProgramRun run = test::RunProgram("cd " + limited.string() + " && { " +
                                                  converter("prlimit --fsize=" + std::to_string(c.limit) + " ") +
                                                  " 2>&1 >/dev/null; echo \"exit status $?\"; } | cat");
    const std::string err = run.out;
    EXPECT_TRUE(err.ends_with("\nexit status " + std::to_string(c.exit_status) + "\n")) << err;
    EXPECT_NE(err.find(": File too large\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Reference error number = DOPAR 61\nCheck CAPTURE.LOG for blatant errors.\n==\n"
                       "xavcis-convert: "),
              c.dopar_61 ? err.rfind("Reference error number = ") : std::string::npos)
        << err;
    // Every file the limit met holds whole lines of the lone run's, in its
    // order; the lines that did not fit are left out whole.
    for (const auto& entry : fs::directory_iterator(limited)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".DAT")) continue;
      SCOPED_TRACE(name);
      const std::string written = ReadFile(entry.path());
      EXPECT_LE(written.size(), c.limit);
      EXPECT_TRUE(written.empty() || written.ends_with("\r\n"));
      EXPECT_TRUE(LinesFromAmong(CrLfLines(written), CrLfLines(ReadFile("lone" / fs::path(name)))));
    }
  }
}

TEST(RealFileSystemFailures, AReadOnlyReportInAReadOnlyDirectoryIsDopar70) {
  // Root may delete anything: the converter then runs as nobody.
  const test::ProgramAsUser converter("app/xavcis-convert");
  test::ScratchDirectory dir;
  fs::copy(kFixture / "CAPTURE.LOG", "CAPTURE.LOG");
  fs::copy(kFixture / "XAV.CNF", "XAV.CNF");
  WriteFile("1_XAV.DAT", "old report\r\n");
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const char* name : {"CAPTURE.LOG", "XAV.CNF", "1_XAV.DAT"}) fs::permissions(name, read_only);
  fs::permissions(".", read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

  const test::ProgramRun run = test::RunProgram(converter.command() + " CAPTURE.LOG");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("\nA PRE-DECODING error occurred.\nReference error number = DOPAR 70\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("1_XAV.DAT"), "old report\r\n");
  EXPECT_FALSE(fs::exists("DCA-MET.DAT"));
}

}  // namespace
}  // namespace xav
