// Two conversions in one Skyvane directory: they would write the same
// files at once, so the second waits up to a second for the first and,
// when it is still running, leaves every file alone and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_view.h"
#include "platform/posix_file_system.h"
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
const std::vector<std::string> kOutputs = {"1_XAV.DAT", "DCA-MET.DAT", "MSP-MET.DAT"};
const std::string kBusyOnStandardError =
    "(beep)\n== XAVCIS - BUSY\nAnother conversion is running in this directory.\n==\n";

// In the zone that the fixture's XAV.CNF names, so that a conversion has
// nothing to say on standard error.
std::string XavcisConvert() {
  return "TZ=EST5 faketime -f '2026-12-22 14:35:10' " + test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) +
         " CAPTURE.LOG";
}

void CopyFixture(const fs::path& to = ".") {
  fs::copy(kFixture / "CAPTURE.LOG", to / "CAPTURE.LOG");
  fs::copy(kFixture / "XAV.CNF", to / "XAV.CNF");
}

// Every file of the directory with its content.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

// What another conversion holds while it runs: the lock on the directory,
// or on XAV.CNF (all that one that may not open the directory holds).
class Held {
 public:
  explicit Held(const char* name = ".") : fd_(::open(name, O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << name;
  }
  ~Held() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Pairs of conversions started together, each pair in a directory of its
// own, p0 to p(count-1), made with the fixture (then given mode, if any),
// each run of a pair by its own command; returns when all have ended.
void RunPairs(int count, const std::string& first, const std::string& second,
              std::optional<fs::perms> mode = std::nullopt) {
  // Files made by one run are rewritten by the other, whoever runs it.
  std::string script = "umask 0\n";
  for (int i = 0; i < count; ++i) {
    const std::string pair = "p" + std::to_string(i);
    fs::create_directory(pair);
    CopyFixture(pair);
    if (mode) fs::permissions(pair, *mode);
    script += "(cd " + pair + " && { " + first + " >/dev/null 2>../" + pair + ".a.err; echo $? >../" + pair +
              ".a.status; } & cd " + pair + " && { " + second + " >/dev/null 2>../" + pair + ".b.err; echo $? >../" +
              pair + ".b.status; } & wait)\n";
  }
  WriteFile("pairs.sh", script);
  ASSERT_EQ(test::RunProgram("sh pairs.sh").exit_status, 0);
}

// Every file of every pair is the lone run's byte for byte, and a run that
// gave up says so with exactly the busy box.
void ExpectWhatALoneRunGives(int count) {
  int waited_out = 0;
  for (int i = 0; i < count; ++i) {
    const std::string pair = "p" + std::to_string(i);
    SCOPED_TRACE(pair);
    for (const char* run : {".a", ".b"}) {
      const std::string status = ReadFile(pair + run + ".status");
      const std::string err = ReadFile(pair + run + ".err");
      if (status == "5\n") {
        ++waited_out;
        EXPECT_EQ(err, kBusyOnStandardError);
      } else {
        EXPECT_EQ(status, "0\n") << err;
        EXPECT_EQ(err, "");
      }
    }
    for (const auto& name : kOutputs) {
      EXPECT_EQ(ReadFile(fs::path(pair) / name), ReadFile(kFixture / "expected" / name)) << name;
    }
  }
  // A conversion of the fixture takes milliseconds, so the second run of a
  // pair normally waits and converts; on a starved machine it may give up.
  EXPECT_LT(waited_out, count);
}

// As found: 60 pairs started together, each pair in a directory of its
// own. Unguarded, most files differed from a lone run (headers alone,
// both runs' lines interleaved in 1_XAV.DAT) and both runs of a pair
// mostly exited 0. Now the second waits for the first: every file is the
// lone run's, and a run that gave up says so.
TEST(ConcurrentConversions, PairsStartedTogetherGiveWhatALoneRunGives) {
  test::ScratchDirectory dir;
  constexpr int kPairs = 60;
  RunPairs(kPairs, XavcisConvert(), XavcisConvert());
  ExpectWhatALoneRunGives(kPairs);
}

// Directories of mode 0333, which an ordinary user may write and enter but
// not open: as found, such a conversion ran unguarded, and of 30 pairs 19
// corrupted each other's files with both runs exiting 0. Every conversion
// now locks XAV.CNF as well, opened for the lock alone, and they meet
// there. run_second_as_root: the other run of each pair may open the
// directory (root), and takes both locks.
void PairsThatMayNotOpenTheDirectory(bool run_second_as_root) {
  const test::ProgramAsUser user("app/xavcis-convert");
  if (run_second_as_root && !user.dropped()) {
    GTEST_SKIP() << "a run that may open a directory of mode 0333 beside one that may not needs root, "
                    "to run the second as nobody";
  }
  test::ScratchDirectory dir;
  // nobody reaches the pairs' directories through this one.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const auto frozen = [](const std::string& program) {
    return "env TZ=EST5 faketime -f '2026-12-22 14:35:10' " + program + " CAPTURE.LOG";
  };
  const std::string restricted = user.as_user() + frozen(user.program());
  constexpr int kPairs = 30;
  const auto mode_0333 = fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                         fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec;
  struct Readable {  // so that the scratch directory can be removed, whoever runs the test
    ~Readable() {
      for (int i = 0; i < kPairs; ++i) {
        std::error_code ignored;
        fs::permissions("p" + std::to_string(i), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
  } readable;
  // setpriv without a change for root's run: both start through the same
  // programs, so that they do run at once.
  const std::string as_root = "setpriv " + frozen(test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")));
  RunPairs(kPairs, restricted, run_second_as_root ? as_root : restricted, mode_0333);
  ASSERT_NE(test::RunProgram(user.as_user() + "ls p0").exit_status, 0) << "the directory could be opened";
  ExpectWhatALoneRunGives(kPairs);
}

TEST(ConcurrentConversions, PairsThatMayNotOpenTheDirectoryMeetAtXavCnf) { PairsThatMayNotOpenTheDirectory(false); }

TEST(ConcurrentConversions, OneThatMayNotOpenTheDirectoryMeetsOneThatMay) { PairsThatMayNotOpenTheDirectory(true); }

// Load and Convert as the window runs them.
using Window = test::EditorRun;

TEST(ConcurrentConversions, ABusyDirectoryTouchesNoFileInTheWindowNorInXavcisConvert) {
  for (const char* held_name : {".", "XAV.CNF"}) {
    SCOPED_TRACE(held_name);
    test::ScratchDirectory dir;
    CopyFixture();
    WriteFile("1_XAV.DAT", "old report\r\n");
    WriteFile("DCA-MET.DAT", "old DCA\r\n");
    const auto before = Files();
    Held held(held_name);

    Window window;
    ASSERT_TRUE(window.editor.Load());
    const std::string loaded_text = window.view.text;
    window.view.log.clear();
    window.editor.ConvertClick();
    EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kBusy);
    ASSERT_EQ(window.view.boxes.size(), 1u);
    EXPECT_EQ(window.view.boxes[0].title, "XAVCIS - BUSY");
    EXPECT_EQ(window.view.boxes[0].text, "Another conversion is running in this directory.\r\n");
    EXPECT_TRUE(window.view.boxes[0].beeped);
    // The window stays as it was: the busy pointer while waiting, nothing else.
    EXPECT_EQ(window.view.log, (std::vector<std::string>{"requested", "beep", "box XAVCIS - BUSY", "ended busy"}));
    EXPECT_EQ(window.view.text, loaded_text);
    EXPECT_EQ(Files(), before);

    const test::ProgramRun run = test::RunProgram(XavcisConvert());
    EXPECT_EQ(run.exit_status, 5);
    EXPECT_EQ(run.err, kBusyOnStandardError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Files(), before);
  }
}

TEST(ConcurrentConversions, AConversionThatEndsWithinTheSecondIsWaitedFor) {
  test::ScratchDirectory dir;
  CopyFixture();
  Held held;
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    held.Release();
  });
  Window window;
  ASSERT_TRUE(window.editor.Load());
  window.editor.ConvertClick();
  other.join();
  EXPECT_EQ(window.editor.last_conversion()->outcome, Outcome::kCompleted);
  EXPECT_TRUE(window.view.boxes.empty());
  for (const auto& name : kOutputs) EXPECT_EQ(ReadFile(name), ReadFile(kFixture / "expected" / name)) << name;
}

// Where nothing can be locked (a directory that may not be opened, a file
// system without locks), the conversion runs as it always did, unguarded:
// the window says nothing and shows what a guarded conversion shows;
// xavcis-convert says so in one line of its own before it converts. The
// file system's lock call fails as one without locks does.
TEST(ConcurrentConversions, AConversionThatCanLockNothingSaysSoAndGoesOn) {
  test::ScratchDirectory dir;
  CopyFixture();
  PosixFileSystem without_locks([](int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); },
                                [](int, int) {
                                  errno = ENOLCK;
                                  return -1;
                                });
  Window guarded;
  ASSERT_TRUE(guarded.editor.Load());
  guarded.editor.ConvertClick();

  test::RecordingView window;
  EditorController unguarded_window(window, {without_locks, guarded.clock, guarded.random, {}}, "CAPTURE.LOG");
  ASSERT_TRUE(unguarded_window.Load());
  unguarded_window.ConvertClick();
  EXPECT_EQ(unguarded_window.last_conversion()->outcome, Outcome::kCompleted);
  // Told before it starts, and all else as in the guarded conversion.
  std::vector<std::string> told = guarded.view.log;
  const auto requested = std::find(told.begin(), told.end(), "requested");
  ASSERT_NE(requested, told.end());
  told.insert(requested + 1,
              "unguarded no lock on the directory (No locks available) nor on XAV.CNF (No locks "
              "available)");
  EXPECT_EQ(window.log, told);
  EXPECT_EQ(window.text, guarded.view.text);
  EXPECT_TRUE(window.boxes.empty());

  std::string boxes;
  std::vector<std::string> lines;
  BatchView batch([&](std::string_view text) { boxes += text; },
                  [&](std::string_view line) { lines.emplace_back(line); });
  EditorController converter(batch, {without_locks, guarded.clock, guarded.random, {}}, "CAPTURE.LOG");
  ASSERT_TRUE(converter.Load());
  converter.ConvertClick();
  EXPECT_EQ(converter.last_conversion()->outcome, Outcome::kCompleted);
  EXPECT_EQ(boxes, "");
  EXPECT_EQ(lines, std::vector<std::string>{"no lock on the directory (No locks available) nor on XAV.CNF (No locks "
                                            "available); converting without the guard against a second conversion"});
  for (const auto& name : kOutputs) EXPECT_EQ(ReadFile(name), ReadFile(kFixture / "expected" / name)) << name;
}

}  // namespace
}  // namespace xav
