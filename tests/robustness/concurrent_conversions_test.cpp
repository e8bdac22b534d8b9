// Two conversions in one Skyvane directory: they would write the same
// files at once, so the second waits up to a second for the first and,
// when it is still running, leaves every file alone and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/editor_run.h"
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
  return "TZ=EST5 faketime -f '2026-12-22 14:35:10' " +
         test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " CAPTURE.LOG";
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

// What another conversion holds while it runs: the lock on the directory.
class HeldDirectory {
 public:
  HeldDirectory() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldDirectory() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// As found: 60 pairs started together, each pair in a directory of its
// own. Unguarded, most files differed from a lone run (headers alone,
// both runs' lines interleaved in 1_XAV.DAT) and both runs of a pair
// mostly exited 0. Now the second waits for the first: every file is the
// lone run's, and a run that gave up says so.
TEST(ConcurrentConversions, PairsStartedTogetherGiveWhatALoneRunGives) {
  test::ScratchDirectory dir;
  constexpr int kPairs = 60;
  std::string script;
  for (int i = 0; i < kPairs; ++i) {
    const std::string pair = "p" + std::to_string(i);
    fs::create_directory(pair);
    CopyFixture(pair);
    script += "(cd " + pair + " && { " + XavcisConvert() + " >/dev/null 2>../" + pair + ".a.err; echo $? >../" +
              pair + ".a.status; } & cd " + pair + " && { " + XavcisConvert() + " >/dev/null 2>../" + pair +
              ".b.err; echo $? >../" + pair + ".b.status; } & wait)\n";
  }
  WriteFile("pairs.sh", script);
  ASSERT_EQ(test::RunProgram("sh pairs.sh").exit_status, 0);

  int waited_out = 0;
  for (int i = 0; i < kPairs; ++i) {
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
  EXPECT_LT(waited_out, kPairs);
}

// Load and Convert as the window runs them.
using Window = test::EditorRun;

TEST(ConcurrentConversions, ABusyDirectoryTouchesNoFileInTheWindowNorInXavcisConvert) {
  test::ScratchDirectory dir;
  CopyFixture();
  WriteFile("1_XAV.DAT", "old report\r\n");
  WriteFile("DCA-MET.DAT", "old DCA\r\n");
  const auto before = Files();
  HeldDirectory held;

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
  EXPECT_EQ(window.view.log,
            (std::vector<std::string>{"pointer busy", "beep", "box XAVCIS - BUSY", "pointer default"}));
  EXPECT_EQ(window.view.text, loaded_text);
  EXPECT_EQ(Files(), before);

  const test::ProgramRun run = test::RunProgram(XavcisConvert());
  EXPECT_EQ(run.exit_status, 5);
  EXPECT_EQ(run.err, kBusyOnStandardError);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Files(), before);
}

TEST(ConcurrentConversions, AConversionThatEndsWithinTheSecondIsWaitedFor) {
  test::ScratchDirectory dir;
  CopyFixture();
  HeldDirectory held;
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

}  // namespace
}  // namespace xav
