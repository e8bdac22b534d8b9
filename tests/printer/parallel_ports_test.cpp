#include "platform/printer/parallel_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "failure/failure.h"
#include "tests/printer/readiness_printer.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

// A status source that answers every device with one byte (or nothing) and
// remembers what it was asked.
struct FakeStatus {
  std::optional<unsigned char> status;
  std::vector<std::string> asked;
  // The lambda keeps a pointer to this object, so the FakeStatus must outlive the ParallelPorts
  // built from it.
  PortStatusSource Source() {
    return [this](const std::string& device) {
      asked.push_back(device);
      return status;
    };
  }
};

PortStatusSource NeverAsked() {
  return [](const std::string& device) -> std::optional<unsigned char> {
    ADD_FAILURE() << "status asked of " << device;
    return std::nullopt;
  };
}

// Two bits decide: 0x10 must be set and 0x20 clear. For example 0xDF & 0x30 is 0x10, hence ready,
// while 0xEF & 0x30 is 0x20, hence not.
TEST(ParallelPorts, ReadyWhenSelectedAndNotOutOfPaper) {
  struct Case {
    unsigned char status;
    bool ready;
  } cases[] = {
      {0x10, true},  {0x90, true},   // busy does not matter
      {0xDF, true},                  // nor do acknowledge, error, time-out and the low bits
      {0x00, false}, {0x30, false},  // selected but out of paper
      {0x20, false}, {0xEF, false},  // everything but selected
      {0xFF, false},
  };
  for (const auto& c : cases) {
    FakeStatus fake{c.status, {}};
    const ParallelPorts ports(fake.Source());
    EXPECT_EQ(ports.PrinterReady(1), c.ready ? Readiness::kReady : Readiness::kNotReady) << "status " << int{c.status};
  }
}

TEST(ParallelPorts, EachPortAsksItsOwnDevice) {
  FakeStatus fake{0x10, {}};
  const ParallelPorts ports(fake.Source());
  for (int port : {1, 2, 3}) EXPECT_EQ(ports.PrinterReady(port), Readiness::kReady);
  // Numbers outside 1 to 3 are refused without a question; the list below would show a fourth
  // entry otherwise.
  for (int port : {0, 4, -1}) EXPECT_EQ(ports.PrinterReady(port), Readiness::kNotReady);
  EXPECT_EQ(fake.asked, (std::vector<std::string>{"/dev/lp0", "/dev/lp1", "/dev/lp2"}));

  FakeStatus silent{std::nullopt, {}};
  EXPECT_EQ(ParallelPorts(silent.Source()).PrinterReady(1), Readiness::kNotReady);
}

TEST(ReadParallelPortStatus, NothingFromWhatIsNotAPrinterPort) {
  ScratchDirectory dir;
  // The content is the byte that would mean ready, so a reader that took file data for a status
  // would be caught.
  WriteFile("plain.file", "\x10");
  for (std::string device : {dir.path() / "missing", dir.path() / "plain.file"}) {
    EXPECT_EQ(ReadParallelPortStatus(device), std::nullopt) << device;
  }
  // A character device, but not a parallel port.
  EXPECT_EQ(ReadParallelPortStatus("/dev/null"), std::nullopt);
  EXPECT_EQ(ParallelPorts(ReadParallelPortStatus, {dir.path() / "plain.file", "", ""}).PrinterReady(1),
            Readiness::kNotReady);
}

TEST(ParallelPorts, WritesTheJobToTheFirstDevice) {
  ScratchDirectory dir;
  WriteFile("lp0", "");
  WriteFile("lp1", "");
  const ParallelPorts ports(NeverAsked(), {dir.path() / "lp0", dir.path() / "lp1", ""});
  // The explicit length carries the job past its NUL byte, where a plain C string would stop.
  const std::string job("A\r\n\r\n\x80\xff\0\r\n\f\r\n", 12);
  ports.Write(job);
  EXPECT_EQ(ReadFile("lp0"), job);
  EXPECT_EQ(ReadFile("lp1"), "");
}

TEST(ParallelPorts, DeviceThatCannotTakeTheJob) {
  ScratchDirectory dir;
  // Opening a FIFO for writing blocks until a reader comes, unless it is opened non-blocking, so
  // this case also shows that Write does not wait.
  ASSERT_EQ(mkfifo("nobody-reads", 0600), 0);
  struct Case {
    const char* device;
    int number;
  } cases[] = {
      {"missing", failure_number::kFileNotFound},
      {"nobody-reads", failure_number::kDiskNotReady},  // a device with no printer behind it
  };
  for (const auto& c : cases) {
    const ParallelPorts ports(NeverAsked(), {dir.path() / c.device, "", ""});
    try {
      ports.Write("x");
      ADD_FAILURE() << c.device << " took the job";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number) << c.device << ": " << failure.what();
    }
  }
}

}  // namespace
}  // namespace xav
