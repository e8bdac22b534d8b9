// xavcis-import against what a hostile user or an unlucky machine hands it:
// names that are no regular files, control characters in names and files,
// limits of size and memory, signals, line ends and byte-order marks, and
// captures the converter could not hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "importer/import_program.h"
#include "importer/temporary_file_guard.h"
#include "tests/support/program_as_user.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace xav::import {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The report and the line below belong together: a change to one needs the matching change to the
// other, as most tests here compare the output with kLine.
constexpr const char* kMetar = "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\n";
constexpr const char* kLine = "ICT SA 1753 CLR 10 163/68/41/1812/001\r\n";

// The path is quoted because the command goes through a shell, where a space in the build
// directory would split it.
std::string Importer() { return test::ShellQuoted(test::BuiltProgram("importer/xavcis-import")); }

// Starts the built program as a process of its own, so limits, links and exit statuses are real.
// The arguments reach the shell unquoted; a test that needs quotes writes them itself.
test::ProgramRun Import(const std::string& arguments) { return test::RunProgram(Importer() + " " + arguments); }

// The files of the scratch directory but the ones named.
std::vector<std::string> OtherFiles(std::initializer_list<std::string> known) {
  // Names that begin with a dot are listed too, so a hidden temporary file left behind is found.
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

TEST(ImportOutput, FollowsALinkAndWritesDevicesAndFifosDirectlyAsTheShellWould) {
  test::ScratchDirectory scratch;
  // One report is enough here, since every kind of output is compared with the same single line.
  test::WriteFile("reports.txt", kMetar);
  // A link stays a link; its target gets the capture.
  test::WriteFile("target.log", "old\r\n");
  fs::create_symlink("target.log", "LINK.LOG");
  ASSERT_EQ(Import("reports.txt -o LINK.LOG").exit_status, 0);
  // Renaming a temporary file onto the link's own name would have turned the link into a regular
  // file, so the importer has to work on the target.
  EXPECT_TRUE(fs::is_symlink("LINK.LOG"));
  EXPECT_EQ(test::ReadFile("target.log"), kLine);
  // A dangling link makes its target.
  fs::create_symlink("new.log", "DANGLING.LOG");
  // The target doesn't exist yet. The capture must appear under the target's name, new.log.
  ASSERT_EQ(Import("reports.txt -o DANGLING.LOG").exit_status, 0);
  EXPECT_EQ(test::ReadFile("new.log"), kLine);
  // A character device is written to, not replaced.
  ASSERT_EQ(Import("reports.txt -o /dev/null").exit_status, 0);
  // A program with the rights to rename over /dev/null would leave a regular file there; the check
  // asks for a character device still.
  struct stat device {};
  ASSERT_EQ(::stat("/dev/null", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  // A FIFO too: what a reader of it gets is the capture.
  ASSERT_EQ(::mkfifo("PIPE.LOG", 0600), 0);
  std::string piped;
  // Opening a FIFO blocks until its other end is opened, so the reader needs its own thread:
  // reading first on this thread would wait for a writer that never starts.
  std::thread reader([&] { piped = test::ReadFile("PIPE.LOG"); });
  EXPECT_EQ(Import("reports.txt -o PIPE.LOG").exit_status, 0);
  // The string is filled by the other thread and may be read only after the join.
  reader.join();
  EXPECT_EQ(piped, kLine);
  // The capture went through the FIFO and did not take its place.
  EXPECT_TRUE(fs::is_fifo("PIPE.LOG"));
  // -o - is standard output.
  EXPECT_EQ(Import("reports.txt -o -").out, kLine);
  // Everything the test made is named here, so any other entry is a leftover of the importer.
  EXPECT_THAT(OtherFiles({"reports.txt", "target.log", "LINK.LOG", "new.log", "DANGLING.LOG", "PIPE.LOG"}),
              testing::IsEmpty());
}

TEST(ImportOutput, RefusesADirectoryASocketAndAFileTheUserMayNotWrite) {
  test::ScratchDirectory scratch;
  test::WriteFile("reports.txt", kMetar);
  fs::create_directory("DIR.LOG");
  auto run = Import("reports.txt -o DIR.LOG");
  // Status 3 stands for an output that couldn't be written, unlike 2 for arguments or input that
  // couldn't be used.
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_THAT(run.err, HasSubstr("DIR.LOG is a directory"));

  // Binding is what creates the name in the directory; nobody has to listen or connect for the
  // importer to find a socket there.
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A relative name keeps well within the roughly one hundred bytes of sun_path, which the full
  // path of a scratch directory might not.
  std::strcpy(address.sun_path, "SOCKET.LOG");
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  run = Import("reports.txt -o SOCKET.LOG");
  ::close(listening);
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_THAT(run.err, HasSubstr("SOCKET.LOG is a socket"));

  // As the shell's > refuses it, for an ordinary user.
  test::ProgramAsUser user("importer/xavcis-import");
  // The directory is opened to everyone so that the other user could create and rename files in
  // it. A refusal can then come only from the mode of READONLY.LOG itself.
  fs::permissions(scratch.path(), fs::perms::all);
  test::WriteFile("READONLY.LOG", "old\r\n");
  // Permission bits don't hold back root, which is why this part runs the importer as an ordinary
  // user.
  fs::permissions("READONLY.LOG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions("reports.txt", fs::perms::all);
  run = test::RunProgram(user.command() + " reports.txt -o READONLY.LOG");
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_THAT(run.err, HasSubstr("READONLY.LOG is read-only"));
  EXPECT_EQ(test::ReadFile("READONLY.LOG"), "old\r\n");
}

TEST(ImportOutput, KeepsTheModeOfAReplacedFileAndItsOtherLinksOldContent) {
  test::ScratchDirectory scratch;
  test::WriteFile("reports.txt", kMetar);
  test::WriteFile("TODAY.LOG", "old\r\n");
  // Mode 0640, unlike what a newly created file would usually get, so a mode that isn't carried
  // over shows.
  fs::permissions("TODAY.LOG", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Two names for one file. Writing in place would change the content under both; replacing
  // TODAY.LOG by a new file leaves the old content under OTHER.LOG.
  fs::create_hard_link("TODAY.LOG", "OTHER.LOG");
  ASSERT_EQ(Import("reports.txt -o TODAY.LOG").exit_status, 0);
  EXPECT_EQ(test::ReadFile("TODAY.LOG"), kLine);
  EXPECT_EQ(fs::status("TODAY.LOG").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(test::ReadFile("OTHER.LOG"), "old\r\n");
  // A name so long that the temporary file's own would be too long.
  const std::string longest(250, 'L');
  ASSERT_EQ(Import("reports.txt -o " + longest).exit_status, 0);
  // 250 characters fit the usual limit of 255 bytes for a name, but leave only five for anything a
  // temporary name adds.
  EXPECT_EQ(test::ReadFile(longest), kLine);
}

TEST(ImportOutput, AFileSizeLimitIsAWriteFailureThatLeavesNothingBehind) {
  test::ScratchDirectory scratch;
  std::string many;
  for (int k = 0; k < 60; ++k) {
    // Gives sixty different stations, from KAAQ to KCHQ: k = 59 has 59 / 26 = 2 for C and 59 % 26
    // = 7 for H.
    many += std::string("K") + char('A' + k / 26) + char('A' + k % 26) + "Q 241753Z 18012KT 10SM CLR 20/05 A3001\n";
  }
  test::WriteFile("reports.txt", many);
  test::WriteFile("TODAY.LOG", "old\r\n");
  // Sixty lines of 39 bytes are 2,340 bytes, well over the limit of 1,000, so the write fails
  // partway through the capture.
  const auto run = test::RunProgram("prlimit --fsize=1000 " + Importer() + " reports.txt -o TODAY.LOG");
  // Going over the limit raises SIGXFSZ, which by default kills the process. An exit status of 3
  // with a message shows that the importer lives through it and sees the failed write.
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_THAT(run.err, HasSubstr("File too large"));
  EXPECT_EQ(test::ReadFile("TODAY.LOG"), "old\r\n");
  // The half-written temporary file must be gone as well, not only the old capture kept.
  EXPECT_THAT(OtherFiles({"reports.txt", "TODAY.LOG"}), testing::IsEmpty());
}

// The guard's own signal handler, in a child that dies of the signal.
TEST(ImportOutput, ASignalRemovesTheTemporaryFileAndEndsTheProgramByIt) {
  test::ScratchDirectory scratch;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    // Written anew in each round, as the signal of the round before removed it.
    test::WriteFile(".TODAY.LOG.tmp", "half a capture");
    // The signal has to end a process, so a child takes it and the test itself goes on.
    const pid_t child = ::fork();
    if (child == 0) {
      // The handlers are installed first and the file is named after that; both calls happen in
      // the child only, so the test process keeps its own signal handling.
      RemoveTemporaryFileOnSignals();
      GuardTemporaryFile(".TODAY.LOG.tmp");
      ::raise(signal_number);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die of the signal itself. If it outlived the signal, it would reach _exit(0),
    // and WIFSIGNALED would be false.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_FALSE(fs::exists(".TODAY.LOG.tmp")) << signal_number;
  }
}

TEST(ImportMessages, ShowControlCharactersOfNamesAndFilesAsQuestionMarksIntoAPipe) {
  test::ScratchDirectory scratch;
  // The bytes after KAAA are a terminal's command to clear the screen; printed raw, they would act
  // on the terminal of whoever reads the message.
  test::WriteFile("bad.ident", "KAAA\x1b[2J AAA\n");
  const struct {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"$'no\\nsuch\\x1b[31m'", "cannot read no?such?[31m: No such file or directory"},
      {"--ident bad.ident", "bad.ident: line 1: \"KAAA?[2J\" is no four-letter identifier"},
  };
  for (const auto& c : cases) {
    // The $'...' form that puts a newline and an escape into the name belongs to bash, so bash is
    // called by name. The empty input keeps a run from waiting on the terminal.
    const auto run = test::RunProgram("bash -c " + test::ShellQuoted(Importer() + " " + c.arguments + " </dev/null"));
    EXPECT_THAT(run.err, HasSubstr(c.says)) << run.err;
    // Looks for the raw escape byte anywhere in the messages, not only in the place the case
    // names.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  }
  // A bulletin's own text in a table's name: its note "(Extracted from ...)".
  test::WriteFile("table.txt", "(Extracted from FBUS31\x07KWNO)\nFT   30000  34000\nLIH 770933 771140\n");
  const auto table = Import("table.txt");
  // Here the control character is dropped rather than shown as a question mark. The 2 is the line
  // of the FT heading, below the note.
  EXPECT_THAT(table.err, HasSubstr("winds table FBUS31KWNO (table.txt:2)"));
  EXPECT_EQ(table.err.find('\x07'), std::string::npos);
  // UTF-8 names stay as they are.
  const auto named = Import("'Zürich.txt'");
  // Every byte of a UTF-8 character beyond ASCII is 0x80 or higher, so replacing control
  // characters must not touch them.
  EXPECT_THAT(named.err, HasSubstr("cannot read Zürich.txt"));
}

TEST(ImportInput, ReadsCrOnlyLineEndsAndPassesOverAByteOrderMark) {
  test::ScratchDirectory scratch;
  // With a carriage return alone as line end, a reader that waits for a newline would take both
  // reports for a single line.
  test::WriteFile("cr.txt", "KICT 241753Z 18012KT 10SM CLR 20/05 A3001\rKDSM 241754Z 18012KT 10SM CLR 20/05 A3001\r");
  auto run = Import("cr.txt");
  EXPECT_EQ(run.out, std::string(kLine) + "DSM SA 1754 CLR 10 163/68/41/1812/001\r\n");
  // The report goes on in a second, indented line and ends at the equals sign, so both lines have
  // to be joined before it gives the usual result.
  test::WriteFile("bulletin.txt", "SAUS70 KWBC 241800\rMETAR\rKICT 241753Z 18012KT 10SM CLR\r     20/05 A3001=\r");
  run = Import("bulletin.txt");
  EXPECT_EQ(run.out, kLine);
  // A mark left in place would become part of the first word, and KICT would no longer be
  // recognised as a station.
  test::WriteFile("bom.txt", std::string("\xEF\xBB\xBF") + kMetar);
  run = Import("bom.txt");
  EXPECT_EQ(run.out, kLine);
  test::WriteFile("bom.ident", "\xEF\xBB\xBFKICT XYZ\r\n");
  // Both files start with the mark. XYZ in place of ICT proves that the table's first line was
  // read and applied.
  run = Import("--ident bom.ident bom.txt");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_THAT(run.out, testing::StartsWith("XYZ SA 1753"));
}

// The address sanitizer reserves more address space than any limit here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimits = false;
#else
// False makes the first half of the test run without a limit and skips the second, which has no
// meaning without one.
constexpr bool kAddressSpaceLimits = true;
#endif

TEST(ImportInput, BoundsALineAndAReportAndItsMemory) {
  test::ScratchDirectory scratch;
  const std::string limited = kAddressSpaceLimits ? "prlimit --as=400000000 " : "";
  {
    std::ofstream file("long.txt", std::ios::binary);
    // The second line of the file, which is why the message says long.txt:2.
    file << kMetar << "KLNG 241753Z " << std::string(100 * 1024 * 1024, 'X') << "\n";
    file << "TAF KICT 241730Z 2418/2524 18012KT P6SM SKC\n";
    // Each line is short, but 3,000 of 34 bytes make 102,000, more than 64 KiB. This hits the
    // limit on a report without touching the one on a line.
    for (int k = 0; k < 3000; ++k) file << "     FM250000 17008KT P6SM SCT250\n";
    // A good report after both oversized ones shows that reading picks up again behind them.
    file << "KDSM 241754Z 18012KT 10SM CLR 20/05 A3001\n";
  }
  // In less memory than the long line takes.
  const auto run = test::RunProgram(limited + Importer() + " long.txt");
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_THAT(run.err, AllOf(HasSubstr("1 input line longer than 64 KiB left out, read past (long.txt:2)"),
                             HasSubstr("1 report of more than 64 KiB left out, read past (KICT)")));
  EXPECT_EQ(run.out, std::string(kLine) + "DSM SA 1754 CLR 10 163/68/41/1812/001\r\n");

  // Memory that runs out is said, and nothing is written: 400,000 stations
  // without an old identifier, each named, in an address space too small
  // for their names.
  if (!kAddressSpaceLimits) GTEST_SKIP() << "no address space limit under the address sanitizer";
  {
    std::ofstream file("many.txt", std::ios::binary);
    constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Three symbols count k in base 36 and the letter in front steps every 36 x 36 x 36 = 46,656
    // rounds: k = 0 gives D000 and k = 46656 gives E000.
    for (int k = 0; k < 400000; ++k) {
      file << "EGLL 241750Z 24010KT 9999 FEW030 12/08 Q1012\n";
      file << char('D' + k / 46656 % 7) << kSymbols[k / 1296 % 36] << kSymbols[k / 36 % 36] << kSymbols[k % 36]
           << " 241750Z 24010KT 9999 FEW030 12/08 Q1012\n";
    }
  }
  test::WriteFile("TODAY.LOG", "old\r\n");
  const auto out_of_memory = test::RunProgram("prlimit --as=60000000 " + Importer() + " many.txt -o TODAY.LOG");
  // An orderly exit with status 3, not death by an uncaught exception or a signal.
  EXPECT_EQ(out_of_memory.exit_status, 3) << out_of_memory.err;
  EXPECT_THAT(out_of_memory.err, HasSubstr("out of memory: nothing written"));
  // Running out of memory must come before the old capture is touched, or it would be lost with
  // nothing to replace it.
  EXPECT_EQ(test::ReadFile("TODAY.LOG"), "old\r\n");
}

TEST(ImportInput, SaysWhatItCannotReadAndReadsAFileNamedTwiceOnce) {
  test::ScratchDirectory scratch;
  test::WriteFile("reports.txt", kMetar);
  // A directory can be opened by the shell, and only reading from it fails. The error therefore
  // has to be noticed while reading, not when opening.
  auto run = test::RunProgram(Importer() + " < .");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_THAT(run.err, HasSubstr("cannot read standard input: Is a directory"));
  // Two spellings of one file, so comparing the names as text would not find the repetition.
  run = Import("reports.txt ./reports.txt");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, kLine);
  EXPECT_THAT(run.err, HasSubstr("./reports.txt is named twice: read once"));
  for (const char* option : {"--help", "--version"}) {
    // Writes to /dev/full fail for lack of space. Buffered output fails only when it is flushed,
    // so the status must be settled after the flush.
    run = test::RunProgram(Importer() + " " + option + " >/dev/full");
    EXPECT_EQ(run.exit_status, 3) << option;
    EXPECT_THAT(run.err, HasSubstr("cannot write to standard output: No space left on device")) << option;
  }
}

TEST(ImportLimits, WritesOnlyWhatTheConverterHolds) {
  test::ScratchDirectory scratch;
  fs::copy(test::SourcePath("samples/skyvane/XAV.CNF"), "XAV.CNF");
  std::ostringstream reports;
  reports << kMetar;
  // 5,000 forecasts of stations without an observation, 5,000 winds rows.
  for (int k = 0; k < 5000; ++k) {
    // Two letters and a digit: no cover word, nothing holding CLR.
    const std::string id = std::string(1, char('A' + k / 260 % 26)) + char('A' + k / 10 % 26) + char('0' + k % 10);
    // The identifiers end in a digit, from AA0 to TF9, so none is ICT and none has an observation.
    reports << "TAF K" << id << " 241730Z 2418/2524 18012KT P6SM SKC\n";
  }
  reports << "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n";
  // The one row of a station that has an observation; its winds are looked for in ICT-MET.DAT at
  // the end.
  reports << "ICT 1009 1010+07 9900+05 3006-02 2418-10 2639-22 246836 248046 750454\n";
  for (int k = 0; k < 5000; ++k) {
    // These names begin with a digit and so can't be taken for ICT.
    reports << char('0' + k / 1000 % 10) << char('A' + k / 26 % 26) << char('A' + k % 26)
            << " 1009 1010+07 9900+05 3006-02 2418-10 2639-22 246836 248046 750454\n";
  }
  test::WriteFile("reports.txt", reports.str());
  // The capture is written although much is left out, hence status 1 below and not 3.
  const auto run = Import("reports.txt -o TODAY.LOG");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_THAT(run.err, AllOf(HasSubstr("5,000 forecasts of stations without an observation left out"),
                             HasSubstr("left out: the converter holds 3999 stored lines")));
  const auto converted =
      test::RunProgram("TZ=EST5 " + test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " TODAY.LOG");
  // The limit is tested against the converter itself: the capture has to go through it without an
  // error, whatever the importer's messages say.
  EXPECT_EQ(converted.exit_status, 0) << converted.err;
  EXPECT_THAT(test::ReadFile("ICT-MET.DAT"), AllOf(HasSubstr("WINDS ALOFT\r\nICT\r\n"), Not(HasSubstr("DOFD"))));
}

}  // namespace
}  // namespace xav::import
