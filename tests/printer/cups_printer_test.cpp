// The printer adapter and the Print command against a real CUPS scheduler
// of the test's own, and with no scheduler to be found.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/print_command.h"
#include "platform/posix_file_system.h"
#include "platform/printer/cups_library.h"
#include "platform/printer/job_form.h"
#include "platform/printer/system_printer.h"
#include "tests/doubles/recording_view.h"
#include "tests/printer/private_scheduler.h"
#include "tests/printer/readiness_printer.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace xav {
namespace {

using test::PrivateScheduler;
using test::ReadFile;
using test::RecordingView;
using test::RunProgram;
using test::ScratchDirectory;
using test::WriteFile;
using Names = std::vector<std::string>;
constexpr Readiness kReady = Readiness::kReady;
constexpr Readiness kNotReady = Readiness::kNotReady;
using namespace std::string_literals;

// Points libcups at a scheduler the way a user of the program would, with
// CUPS_SERVER. libcups keeps the server it found first, so it is told to
// look again. The machine's own client settings and default printer are
// kept out.
void UseScheduler(const std::string& server, const std::string& settings_directory) {
  unsetenv("LPDEST");
  unsetenv("PRINTER");
  setenv("CUPS_SERVERROOT", settings_directory.c_str(), 1);
  setenv("HOME", settings_directory.c_str(), 1);
  setenv("CUPS_SERVER", server.c_str(), 1);
  const CupsFunctions* cups = LoadCupsLibrary(kCupsLibraryName);
  ASSERT_NE(cups, nullptr) << kCupsLibraryName << " cannot be loaded";
  cups->cupsSetServer(nullptr);
}

// The printer of cups-filters' generic PDF driver: its filters turn a text
// job into a PDF.
constexpr const char* kGenericPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// Leaves the form of print jobs to the rule for as long as it lives.
class NoForcedForm {
 public:
  NoForcedForm() { unsetenv(kPrintFormatVariable); }
  ~NoForcedForm() { unsetenv(kPrintFormatVariable); }
  NoForcedForm(const NoForcedForm&) = delete;
  NoForcedForm& operator=(const NoForcedForm&) = delete;
};

// What pdfinfo and pdftoppm make of a PDF that a printer received, after
// any PJL header of the driver.
struct PdfPages {
  int count = 0;
  bool first_has_ink = false;
};

PdfPages ReadPdf(const std::string& job) {
  const std::size_t start = job.find("%PDF-");
  if (start == std::string::npos) {
    ADD_FAILURE() << "no PDF in " << ::testing::PrintToString(job.substr(0, 200));
    return {};
  }
  WriteFile("job.pdf", std::string_view(job).substr(start));
  PdfPages pages;
  const auto info = RunProgram("pdfinfo job.pdf");
  EXPECT_EQ(info.exit_status, 0) << info.err;
  const std::size_t at = info.out.find("\nPages:");
  if (at != std::string::npos) pages.count = std::stoi(info.out.substr(at + 8));

  // The first page in grey, small: any pixel darker than mid-grey is print.
  const auto render = RunProgram("pdftoppm -gray -r 30 -f 1 -l 1 -singlefile job.pdf page");
  EXPECT_EQ(render.exit_status, 0) << render.err;
  const std::string pgm = ReadFile("page.pgm");
  // P5, width, height, maximum, each followed by one white-space byte.
  std::size_t header = 0;
  for (int field = 0; field < 4 && header != std::string::npos; ++field) {
    header = pgm.find_first_of(" \n", pgm.find_first_not_of(" \n", header));
  }
  if (header == std::string::npos || !pgm.starts_with("P5")) {
    ADD_FAILURE() << "pdftoppm gave no grey image";
    return pages;
  }
  for (std::size_t i = header + 1; i < pgm.size(); ++i) {
    if (static_cast<unsigned char>(pgm[i]) < 128) pages.first_has_ink = true;
  }
  return pages;
}

// Where a scheduler answers, the parallel ports are never asked.
PortStatusSource ParallelPortsUnused() {
  return [](const std::string& device) -> std::optional<unsigned char> {
    ADD_FAILURE() << "parallel port " << device << " asked";
    return std::nullopt;
  };
}

Names PortQueueNames() {
  const auto queues = CupsScheduler().PortQueues();
  if (!queues) return {"(no scheduler)"};
  Names names;
  for (const auto& queue : *queues) names.push_back(queue.name);
  return names;
}

// A private scheduler with the queues port1 (the default) and port2, both
// ready, and a window whose active file is the capture.
class CupsPrinting : public ::testing::Test {
 protected:
  CupsPrinting() {
    UseScheduler(scheduler.server(), scheduler.config_directory());
    scheduler.AddQueue("port1");
    scheduler.AddQueue("port2");
    scheduler.Admin({"lpadmin", "-d", "port1"});
    view.CaptureLoaded("CAPTURE.LOG");
    view.log.clear();
  }

  void Print() { PrintActiveFile(view, files, printer); }
  std::vector<Readiness> PortsReadiness() {
    return {printer.PrinterReady(1), printer.PrinterReady(2), printer.PrinterReady(3)};
  }

  PrivateScheduler scheduler;
  ScratchDirectory dir;
  PosixFileSystem files;
  RecordingView view;
  SystemPrinter printer{CupsScheduler(), ParallelPorts(ParallelPortsUnused(), {"", "", ""})};
  NoForcedForm rule;
};

TEST_F(CupsPrinting, PortsAreTheDefaultQueueThenTheOthersInOrder) {
  scheduler.AddQueue("alpha");
  scheduler.AddQueue("zulu");
  EXPECT_EQ(PortQueueNames(), (Names{"port1", "alpha", "port2"}));
  EXPECT_EQ(PortsReadiness(), (std::vector{kReady, kReady, kReady}));
  for (int port : {0, 4, -1}) EXPECT_EQ(printer.PrinterReady(port), kNotReady) << port;

  scheduler.Admin({"lpadmin", "-d", "zulu"});
  EXPECT_EQ(PortQueueNames(), (Names{"zulu", "alpha", "port1"}));

  // With the default queue gone and none named in its place, port 1 is the
  // first queue.
  scheduler.Admin({"lpadmin", "-x", "zulu"});
  EXPECT_EQ(PortQueueNames(), (Names{"alpha", "port1", "port2"}));

  scheduler.Admin({"lpadmin", "-x", "alpha"});
  scheduler.Admin({"lpadmin", "-x", "port1"});
  EXPECT_EQ(PortQueueNames(), Names{"port2"});
  EXPECT_EQ(PortsReadiness(), (std::vector{kReady, kNotReady, kNotReady}));  // no queue for 2, 3

  // A scheduler without queues still answers: no port is ready, and the
  // parallel ports are not asked.
  scheduler.Admin({"lpadmin", "-x", "port2"});
  EXPECT_EQ(PortQueueNames(), Names{});
  EXPECT_EQ(PortsReadiness(), (std::vector{kNotReady, kNotReady, kNotReady}));
}

TEST_F(CupsPrinting, ReadinessFollowsTheQueueState) {
  const auto reason = [](const std::string& reason) {
    return Names{"lpadmin", "-p", "port1", "-o", "printer-state-reasons=" + reason};
  };
  struct Case {
    std::string what;
    Names command;
    Readiness ready;
  } cases[] = {
      {"idle", {}, kReady},
      {"disabled", {"cupsdisable", "port1"}, kNotReady},
      {"rejecting jobs", {"cupsreject", "port1"}, kNotReady},
      {"media-empty", reason("media-empty"), kNotReady},
      {"offline-report", reason("offline-report"), kNotReady},
      {"media-needed-error", reason("media-needed-error"), kNotReady},
      {"media-low-warning", reason("media-low-warning"), kReady},
  };
  for (const auto& c : cases) {
    if (!c.command.empty()) scheduler.Admin(c.command);
    EXPECT_EQ(printer.PrinterReady(1), c.ready) << c.what;
    EXPECT_EQ(printer.PrinterReady(2), kReady) << c.what;  // each queue is judged apart
    scheduler.Admin({"cupsenable", "port1"});
    scheduler.Admin({"cupsaccept", "port1"});
    scheduler.Admin(reason("none"));
  }
}

TEST_F(CupsPrinting, ABusyPrinterIsReady) {
  scheduler.HoldQueue("port1", true);
  WriteFile("CAPTURE.LOG", "BUSY\r\n");
  Print();
  ASSERT_TRUE(view.boxes.empty());
  for (int tries = 0; tries < 2000; ++tries) {
    const auto queues = CupsScheduler().PortQueues();
    if (queues && !queues->empty() && queues->front().state == 4) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(CupsScheduler().PortQueues()->front().state, 4) << "port1 never showed as printing";
  EXPECT_EQ(printer.PrinterReady(1), kReady);
  scheduler.HoldQueue("port1", false);
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1), Names{"BUSY\r\n\f\r\n"});
}

TEST_F(CupsPrinting, PrintsTheActiveFileByteForByte) {
  // Every kind of line end, empty lines, a last line without its end, and
  // bytes a filter would touch: a PostScript mark, NUL, ESC, 8-bit.
  WriteFile("CAPTURE.LOG", "%!PS\r\nONE\r\n\r\nTWO\nTHREE\r\x1b\x80\xB0\xFF \0 end\r\n\r\nLAST"s);
  Print();
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1),
            Names{"%!PS\r\nONE\r\n\r\nTWO\r\nTHREE\r\n\x1b\x80\xB0\xFF \0 end\r\n\r\nLAST\r\n\f\r\n"s});
  EXPECT_TRUE(scheduler.PrintedJobs("port2").empty());
}

TEST_F(CupsPrinting, AQueueWithADriverPrintsAPdfPagePerFormFeedPart) {
  scheduler.AddQueueWithPpd("pdf", kGenericPdfPpd);
  scheduler.Admin({"lpadmin", "-d", "pdf"});
  struct Case {
    std::string file;
    int pages;
    bool ink;
  } cases[] = {
      {"ABC SA 1250 CLR 15 226/12/05/0000/029\r\nKXYZ 15\xF8"
       "F \xC9\xCD\xBB\r\n",
       1, true},
      {"PAGE ONE\r\n\f\r\nPAGE TWO\r\nTHEN\fPAGE THREE\r\n", 3, true},
      {"", 1, false},  // a blank sheet, as the device ejects one
  };
  std::size_t printed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile("CAPTURE.LOG", c.file);
    Print();
    EXPECT_TRUE(view.boxes.empty());
    const auto jobs = scheduler.WaitForPrintedJobs("pdf", ++printed);
    const PdfPages pdf = ReadPdf(jobs.back());
    EXPECT_EQ(pdf.count, c.pages);
    EXPECT_EQ(pdf.first_has_ink, c.ink);
  }
  EXPECT_TRUE(scheduler.PrintedJobs("port1").empty());
}

TEST_F(CupsPrinting, TheVariableForcesEitherForm) {
  scheduler.AddQueueWithPpd("pdf", kGenericPdfPpd);
  WriteFile("CAPTURE.LOG",
            "KXYZ 15\xF8"
            "F\r\n\f\r\nNEXT\r\n");
  const std::string device_job =
      "KXYZ 15\xF8"
      "F\r\n\f\r\nNEXT\r\n\f\r\n";

  // A raw queue passes any document as it is, so the text shows as sent.
  setenv(kPrintFormatVariable, "text", 1);
  Print();
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1), Names{"KXYZ 15°F\r\n\f\r\nNEXT\r\n"});

  // The driver's filters are passed by, and the device's bytes arrive.
  scheduler.Admin({"lpadmin", "-d", "pdf"});
  setenv(kPrintFormatVariable, "raw", 1);
  Print();
  EXPECT_EQ(scheduler.WaitForPrintedJobs("pdf", 1), Names{device_job});

  // auto is the rule: a PDF from the queue with a driver, the bytes from the raw one.
  setenv(kPrintFormatVariable, "auto", 1);
  Print();
  const auto pdf_jobs = scheduler.WaitForPrintedJobs("pdf", 2);
  EXPECT_EQ(ReadPdf(pdf_jobs.back()).count, 2);
  scheduler.Admin({"lpadmin", "-d", "port1"});
  Print();
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 2).back(), device_job);
  EXPECT_TRUE(view.boxes.empty());
}

TEST_F(CupsPrinting, PrintsTheViewedFileAndLeavesTheWindowAlone) {
  WriteFile("CAPTURE.LOG", "THE CAPTURE\r\n");
  WriteFile("KXYZ-MET.DAT", "KXYZ WEATHER\r\n\r\nWIND CALM\r\n");
  // As a double-click on it leaves the window.
  view.FileViewStarted();
  view.FileTextRead("KXYZ WEATHER\r\nWIND CALM\r\n");
  view.FileViewEnded("KXYZ-MET.DAT");
  view.log.clear();
  Print();
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1), Names{"KXYZ WEATHER\r\n\r\nWIND CALM\r\n\f\r\n"});
  EXPECT_EQ(view.ActiveFileName(), "KXYZ-MET.DAT");
  EXPECT_EQ(view.text, "KXYZ WEATHER\r\nWIND CALM\r\n");
  EXPECT_EQ(view.log, (Names{"print started", "print ended"}));
}

TEST_F(CupsPrinting, Port2ReadyPassesTheProbeAndTheJobStillGoesToPort1) {
  WriteFile("CAPTURE.LOG", "TO PORT ONE\r\n");
  scheduler.Admin({"cupsdisable", "port1"});
  Print();
  EXPECT_TRUE(view.boxes.empty());
  // A disabled queue keeps the job until it is enabled again.
  scheduler.Admin({"cupsenable", "port1"});
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1), Names{"TO PORT ONE\r\n\f\r\n"});
  EXPECT_TRUE(scheduler.PrintedJobs("port2").empty());
}

TEST_F(CupsPrinting, NeitherPortReadyGivesTheBox) {
  WriteFile("CAPTURE.LOG", "NOT PRINTED\r\n");
  scheduler.Admin({"cupsdisable", "port1"});
  scheduler.Admin({"lpadmin", "-p", "port2", "-o", "printer-state-reasons=media-empty"});
  Print();
  EXPECT_EQ(view.log, (Names{"beep", "box RECOVERABLE PRINT ERROR"}));
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "Your printer is not ready.");
}

TEST_F(CupsPrinting, AJobThatPort1RefusesIsReported) {
  WriteFile("CAPTURE.LOG", "REFUSED\r\n");
  scheduler.Admin({"cupsreject", "port1"});  // port 2 passes the probe
  Print();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].title, "PRINT ERROR");
  EXPECT_EQ(view.boxes[0].text, "Device I/O error (error 57)\r\nwhile printing CAPTURE.LOG.\r\n");
  EXPECT_EQ(view.log, (Names{"print started", "print ended", "beep", "box PRINT ERROR"}));
  EXPECT_TRUE(scheduler.PrintedJobs("port2").empty());
}

// A scheduler that answers is of no use without libcups, which is loaded
// only now: Print then asks the parallel ports, as with no scheduler.
TEST_F(CupsPrinting, WithoutLibcupsTheParallelPortsStandIn) {
  WriteFile("CAPTURE.LOG", "NO LIBCUPS\r\n");
  for (const char* library : {"libxavcis-no-such-library.so.2", "libc.so.6"}) {
    SCOPED_TRACE(library);
    WriteFile("lp0", "");
    std::optional<unsigned char> status;
    Names asked;
    SystemPrinter unloaded(CupsScheduler(std::chrono::seconds(5), library),
                           ParallelPorts(
                               [&](const std::string& device) {
                                 asked.push_back(device.substr(device.rfind('/') + 1));
                                 return status;
                               },
                               {dir.path() / "lp0", dir.path() / "lp1", dir.path() / "lp2"}));
    view.log.clear();
    view.boxes.clear();
    PrintActiveFile(view, files, unloaded);
    EXPECT_EQ(asked, (Names{"lp0", "lp1"}));
    EXPECT_EQ(view.log, (Names{"beep", "box RECOVERABLE PRINT ERROR"}));

    status = 0x10;
    view.boxes.clear();
    PrintActiveFile(view, files, unloaded);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(ReadFile("lp0"), "NO LIBCUPS\r\n\f\r\n");
  }
  EXPECT_TRUE(scheduler.PrintedJobs("port1").empty());
}

// Whether a library of that name is mapped into the process.
bool Maps(int pid, const std::string& library) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.ends_with("/" + library)) return true;
  }
  return false;
}

// The program itself in a terminal: libcups comes into the process with
// the first press of Print, and carries the job to the scheduler.
TEST_F(CupsPrinting, TheWindowLoadsLibcupsWhenPrintIsPressed) {
  std::filesystem::copy(test::SourcePath("tests/convert/fixtures/basic/XAV.CNF"), "XAV.CNF");
  WriteFile("CAPTURE.LOG", "FROM THE WINDOW\r\n");
  test::TmuxSession tmux(dir.path(), "CUPS_SERVER=" + test::ShellQuoted(scheduler.server()) +
                                         " CUPS_SERVERROOT=" + test::ShellQuoted(scheduler.config_directory()) + " " +
                                         test::ShellQuoted(test::BuiltProgram("app/xavcis")) + " CAPTURE.LOG");
  ASSERT_TRUE(tmux.WaitFor("SKYVANE - CompuServe Aviation Weather Conversion")) << tmux.Screen();
  // The pane's shell waits for the program, its only child.
  const std::string shell = std::to_string(std::stoi(tmux.Option("#{pane_pid}")));
  int window = 0;
  std::ifstream("/proc/" + shell + "/task/" + shell + "/children") >> window;
  ASSERT_GT(window, 0);
  EXPECT_FALSE(Maps(window, kCupsLibraryName));

  tmux.SendKeys("M-p");
  EXPECT_EQ(scheduler.WaitForPrintedJobs("port1", 1), Names{"FROM THE WINDOW\r\n\f\r\n"});
  EXPECT_TRUE(Maps(window, kCupsLibraryName));
  tmux.SendKeys("M-x");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

// No scheduler: the ports are the parallel port devices, here files of the
// scratch directory behind a status that the test sets.
class WithoutScheduler : public ::testing::Test {
 protected:
  WithoutScheduler() {
    UseScheduler((dir.path() / "nobody.sock").string(), dir.path().string());
    WriteFile("CAPTURE.LOG", "BY LPT1\r\n");
    WriteFile("lp0", "");
    view.CaptureLoaded("CAPTURE.LOG");
    view.log.clear();
  }

  PortStatusSource Status() {
    return [this](const std::string& device) {
      asked.push_back(device.substr(device.rfind('/') + 1));
      return status;
    };
  }

  ScratchDirectory dir;
  PosixFileSystem files;
  RecordingView view;
  std::optional<unsigned char> status;
  Names asked;
  NoForcedForm rule;
  SystemPrinter printer{CupsScheduler(),
                        ParallelPorts(Status(), {dir.path() / "lp0", dir.path() / "lp1", dir.path() / "lp2"})};
};

TEST_F(WithoutScheduler, NoPortGivesTheBox) {
  PrintActiveFile(view, files, printer);
  EXPECT_EQ(asked, (Names{"lp0", "lp1"}));
  EXPECT_EQ(view.log, (Names{"beep", "box RECOVERABLE PRINT ERROR"}));
}

TEST_F(WithoutScheduler, AReadyPortTakesTheJob) {
  status = 0x90;  // busy, selected, with paper
  PrintActiveFile(view, files, printer);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(ReadFile("lp0"), "BY LPT1\r\n\f\r\n");

  // The printer on the port reads the bytes itself: no text form for it.
  setenv(kPrintFormatVariable, "text", 1);
  WriteFile("CAPTURE.LOG",
            "15\xF8"
            "F\r\n");
  WriteFile("lp0", "");
  PrintActiveFile(view, files, printer);
  EXPECT_EQ(ReadFile("lp0"),
            "15\xF8"
            "F\r\n\f\r\n");
}

TEST_F(WithoutScheduler, ASchedulerThatNeverAnswersDoesNotHoldTheProgram) {
  // A socket that takes connections into its backlog and never serves them.
  const std::string path = (dir.path() / "silent.sock").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  UseScheduler(path, dir.path().string());

  status = 0x10;
  SystemPrinter impatient(CupsScheduler(std::chrono::milliseconds(200)),
                          ParallelPorts(Status(), {dir.path() / "lp0", "", ""}));
  EXPECT_EQ(impatient.PrinterReady(1), kReady);  // from the parallel port
  EXPECT_EQ(asked, Names{"lp0"});
  close(listener);
}

}  // namespace
}  // namespace xav
