#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "failure/failure.h"
#include "platform/errno_failure.h"
#include "tests/support/scratch_directory.h"
#include "text/line_sweep.h"

namespace xav {
namespace {

using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

using Lines = std::vector<std::string>;

// How a test takes the lines: one at a time, as many as the reader holds
// at a time, each way in turn, or as the conversion does: the lines of the
// common blocks of the text at hand swept by the caller, the rest as many
// at a time.
enum class Taking { kOneByOne, kMany, kInTurn, kSwept };
constexpr Taking kAllTakings[] = {Taking::kOneByOne, Taking::kMany, Taking::kInTurn, Taking::kSwept};

// The stretch runs from the first line to the end of the last, and holds
// the lines in their order with nothing but line ends between them.
void ExpectStretchHolds(const LinesAtHand& taken) {
  const std::string_view stretch = taken.stretch;
  ASSERT_EQ(stretch.data(), taken.lines.front().data());
  ASSERT_EQ(stretch.data() + stretch.size(), taken.lines.back().data() + taken.lines.back().size());
  const char* at = stretch.data();
  for (const std::string_view line : taken.lines) {
    for (; at != line.data(); ++at) {
      ASSERT_TRUE(*at == '\r' || *at == '\n') << "between lines: " << static_cast<int>(*at);
    }
    at += line.size();
  }
}

Lines LinesOf(std::string_view bytes, Taking taking = Taking::kOneByOne) {
  WriteFile("IN.TXT", bytes);
  PosixFileSystem files;
  auto reader = files.OpenForReading("IN.TXT");
  Lines lines;
  bool many = taking == Taking::kMany;
  while (true) {
    if (taking == Taking::kSwept) {
      const std::string_view text = reader->TextAtHand();
      const char* block = text.data();
      const char* line = block;
      SweepCommonBlocks<vectors::DefaultPath>(block, line, text.data() + text.size(), text.data() + text.size(),
                                              [&](std::string_view found) { lines.emplace_back(found); });
      reader->Skip(static_cast<std::size_t>(line - text.data()));
      many = true;
    }
    if (taking == Taking::kInTurn) many = !many;
    if (many) {
      const LinesAtHand taken = reader->NextLines();
      if (taken.lines.empty()) break;
      ExpectStretchHolds(taken);
      lines.insert(lines.end(), taken.lines.begin(), taken.lines.end());
    } else {
      const auto line = reader->NextLine();
      if (!line) break;
      lines.emplace_back(*line);
    }
  }
  return lines;
}

// The lines of a file, read by the rules in the plainest way: a run of
// Ctrl-Z at the very end is the end-of-file mark; lines end at CR LF, a
// lone CR or a lone LF; a last line without its end counts unless empty.
Lines ByTheRules(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

TEST(PosixFileSystem, LinesEndAtCrLfLoneCrOrLoneLf) {
  ScratchDirectory dir;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},  // an empty line, and a last line without its end
      {"A\n\rB", {"A", "", "B"}},
      {"\r\n", {""}},
      {"A\r\n\x1a", {"A"}},  // the DOS end-of-file mark
      {"A\x1a\x1a\x1a", {"A"}},
      {"\x1a", {}},
      {"A\x1a"
       "B\r\n",
       {"A\x1a"
        "B"}},  // Ctrl-Z inside is text
      {"A\x1a\r\nB", {"A\x1a", "B"}},
      {std::string("N\0L\r\n", 5), {std::string("N\0L", 3)}},
      // Line ends at the end of the first block of sixty-four bytes, and
      // across it.
      {std::string(63, 'x') + "\r\nB\r\n", {std::string(63, 'x'), "B"}},
      {std::string(63, 'x') + "\r\rB\r\n", {std::string(63, 'x'), "", "B"}},
      {std::string(63, 'x') + "\rB\r\n", {std::string(63, 'x'), "B"}},
      {std::string(63, 'x') + "\n\nB\r\n", {std::string(63, 'x'), "", "B"}},
      {std::string(62, 'x') + "\r\n\r\nB", {std::string(62, 'x'), "", "B"}},
      {std::string(64, 'x') + "\r\nB\r\n", {std::string(64, 'x'), "B"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ByTheRules(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
    for (const Taking taking : kAllTakings) {
      EXPECT_EQ(LinesOf(c.bytes, taking), c.lines) << ::testing::PrintToString(c.bytes);
    }
  }
}

// The reader takes the file in reads of 64 KiB and looks for line ends
// many bytes at a time: a line end, or a run of Ctrl-Z, that falls at or
// across the end of a read, lines longer than a read, and files of any
// mixture of them read as the rules say, whichever way they are taken.
TEST(PosixFileSystem, LinesReadAsTheRulesSayAcrossTheReads) {
  ScratchDirectory dir;
  std::vector<std::string> files;
  constexpr std::size_t kRead = 64 * 1024;
  for (std::size_t length = kRead - 3; length <= kRead + 2; ++length) {
    for (const std::string_view end : {"\r\n", "\r", "\n", "\x1a\x1a\r\n", "\x1a", "\r\x1a", "\n\r"}) {
      files.push_back("A\r\n" + std::string(length, 'x') + std::string(end) + "B\r\n");
      files.push_back(std::string(length, 'x') + std::string(end));
    }
  }
  std::mt19937 random(2026);
  for (int file = 0; file < 24; ++file) {
    std::string bytes;
    while (bytes.size() < 300 * 1024) {
      const std::size_t length = random() % 50 == 0 ? random() % (150 * 1024) : random() % 90;
      for (std::size_t i = 0; i < length; ++i)
        bytes += random() % 100 == 0 ? '\x1a' : static_cast<char>('a' + random() % 26);
      const std::string_view ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\x1a\r\n"};
      bytes += ends[random() % std::size(ends)];
    }
    if (file % 3 == 0) bytes.append(random() % 5 + 1, '\x1a');  // the end-of-file mark
    if (file % 4 == 1) bytes.resize(bytes.size() - 1);          // the last line end cut short
    files.push_back(std::move(bytes));
  }
  // Files of the common kind, lines ending with CR LF or LF and no Ctrl-Z,
  // which the reader sweeps the quickest way; the line ends fall anywhere
  // in its blocks of sixty-four bytes, a CR LF across two of them too.
  for (int file = 0; file < 12; ++file) {
    std::string bytes;
    while (bytes.size() < 200 * 1024) {
      bytes.append(random() % (file < 6 ? 30 : 200), static_cast<char>('a' + random() % 26));
      bytes += random() % 4 == 0 ? "\n" : "\r\n";
    }
    if (file % 2 == 1) bytes += "tail";
    files.push_back(std::move(bytes));
  }
  for (std::size_t f = 0; f < files.size(); ++f) {
    const Lines expected = ByTheRules(files[f]);
    for (const Taking taking : kAllTakings) {
      EXPECT_TRUE(LinesOf(files[f], taking) == expected) << "file " << f << ", taken " << static_cast<int>(taking);
    }
  }
}

TEST(PosixFileSystem, LinesAcrossBufferBoundaries) {
  ScratchDirectory dir;
  // A CR at the end of one buffer and its LF at the start of the next is one
  // line end; a long run of Ctrl-Z before more text stays text.
  const std::string first(64 * 1024 - 1, 'x');
  EXPECT_EQ(LinesOf(first + "\r\nY"), (Lines{first, "Y"}));
  const std::string zs(70 * 1024, '\x1a');
  EXPECT_EQ(LinesOf("A" + zs + "B"), (Lines{"A" + zs + "B"}));
  EXPECT_EQ(LinesOf("A\n" + zs), (Lines{"A"}));
}

TEST(PosixFileSystem, NamesMatchWithoutRegardToCaseWhenNotFoundAsSpelled) {
  ScratchDirectory dir;
  WriteFile("capture.log", "one\r\n");
  PosixFileSystem files;
  EXPECT_TRUE(files.FileExists("CAPTURE.LOG"));
  EXPECT_EQ(files.OpenForReading("CAPTURE.LOG")->ReadLine(), "one");

  auto append = files.OpenForAppending("CAPTURE.LOG");
  append->Write("two\r\n");
  append->Close();
  EXPECT_EQ(ReadFile("capture.log"), "one\r\ntwo\r\n");

  std::filesystem::create_directory("sub");
  WriteFile("sub/Abc-met.dat", "old");
  auto rewrite = files.OpenForWriting("SUB/ABC-MET.DAT");
  rewrite->Write("new");
  rewrite->Close();
  EXPECT_EQ(ReadFile("sub/Abc-met.dat"), "new");

  // A new file is created as spelled.
  auto created = files.OpenForWriting("NEW.DAT");
  created->Close();
  EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));

  files.Delete("SUB/ABC-MET.DAT");
  EXPECT_FALSE(std::filesystem::exists("sub/Abc-met.dat"));
  EXPECT_EQ(files.ListFiles(), (std::vector<std::string>{"NEW.DAT", "capture.log"}));
}

TEST(PosixFileSystem, OnlyReadableRegularFilesExist) {
  ScratchDirectory dir;
  PosixFileSystem files;
  std::filesystem::create_directory("DIR.LOG");
  ASSERT_EQ(mkfifo("FIFO.LOG", 0600), 0);
  EXPECT_FALSE(files.FileExists("DIR.LOG"));
  EXPECT_FALSE(files.FileExists("FIFO.LOG"));  // and the open did not block
  EXPECT_FALSE(files.FileExists("MISSING.LOG"));
  EXPECT_FALSE(files.FileExists(""));
  WriteFile("X.LOG", "");
  EXPECT_TRUE(files.FileExists("X.LOG"));

  const auto number_of = [&](auto&& call) {
    try {
      call();
    } catch (const Failure& f) {
      return f.number();
    }
    return 0;
  };
  EXPECT_EQ(number_of([&] { files.OpenForReading("MISSING.LOG"); }), 53);
  EXPECT_EQ(number_of([&] { files.OpenForReading("DIR.LOG"); }), 75);
  EXPECT_EQ(number_of([&] { files.OpenForReading("FIFO.LOG"); }), 75);
  EXPECT_EQ(number_of([&] { files.OpenForWriting("FIFO.LOG"); }), 71);    // no reader
  EXPECT_EQ(number_of([&] { files.OpenForAppending("FIFO.LOG"); }), 71);  // and no stall
  EXPECT_EQ(number_of([&] { files.OpenForWriting("NOPE/X.DAT"); }), 53);
  EXPECT_EQ(number_of([&] { files.OpenForWriting("X.LOG/Y"); }), 76);
  EXPECT_EQ(number_of([&] { files.Delete("MISSING.DAT"); }), 53);
}

TEST(PosixFileSystem, TheListingHoldsRegularFilesAndLinksToThem) {
  ScratchDirectory dir;
  PosixFileSystem files;
  WriteFile("PLAIN.DAT", "");
  std::filesystem::create_directory("DIR.DAT");
  ASSERT_EQ(mkfifo("FIFO.DAT", 0600), 0);
  std::filesystem::create_symlink("PLAIN.DAT", "TOFILE.DAT");
  std::filesystem::create_symlink("DIR.DAT", "TODIR.DAT");
  std::filesystem::create_symlink("MISSING.DAT", "DANGLING.DAT");
  std::filesystem::create_symlink("/dev/null", "DEVICE.DAT");
  EXPECT_EQ(files.ListFiles(), (std::vector<std::string>{"PLAIN.DAT", "TOFILE.DAT"}));
}

// While a listing is held, a name not spelled as listed is looked up in
// the listing: a file another program makes meanwhile is found by the
// open itself when it is made as spelled, and not when it is made in
// another case. Once the listing is given up, names are looked for as
// before.
TEST(PosixFileSystem, AListingHeldFindsNamesInWhatWasListed) {
  struct Case {
    const char* made;    // the file another program makes
    bool before;         // before the listing, or after it
    const char* asked;   // the name the program uses
    bool found_listing;  // whether the name finds the file meanwhile
    bool found_after;    // and once the listing is given up
  } cases[] = {
      {"abc-met.dat", true, "ABC-MET.DAT", true, true},           // another case, listed
      {"ABC-MET.DAT", false, "ABC-MET.DAT", true, true},          // as spelled, found by the open
      {"abc-met.dat", false, "ABC-MET.DAT", false, true},         // another case, not listed
      {"sub/abc-met.dat", false, "SUB/ABC-MET.DAT", true, true},  // a name with a directory: as before
      // The fold of the listing is that of the names: a to z only.
      {"azAZ-az.dat", true, "AZAZ-AZ.DAT", true, true},
      {"abcdefghijklmnopqrstuvwxyz.dat", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.DAT", true, true},
      {"x@[`{\xe1.dat", true, "X@[`{\xe1.DAT", true, true},
      {"x@[`{\xe1.dat", true, "X`{@[\xe1.DAT", false, false},
      {"x@[`{\xe1.dat", true, "X@[`{\xc1.DAT", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.made) + " -> " + c.asked);
    ScratchDirectory dir;
    std::filesystem::create_directory("sub");
    PosixFileSystem files;
    if (c.before) WriteFile(c.made, "old\r\n");
    {
      const auto listing = files.ListWorkingDirectoryOnce();
      if (!c.before) WriteFile(c.made, "old\r\n");
      EXPECT_EQ(files.FileExists(c.asked), c.found_listing);
      EXPECT_EQ(files.IsLink(c.asked), false);
      files.AppendLine(c.asked, "new");
      EXPECT_EQ(ReadFile(c.made), c.found_listing ? "old\r\nnew\r\n" : "old\r\n");
      if (!c.found_listing) {
        EXPECT_EQ(ReadFile(c.asked), "new\r\n");  // made as spelled
      }
    }
    if (!c.found_listing) std::filesystem::remove(c.asked);
    EXPECT_EQ(files.FileExists(c.asked), c.found_after);
  }
}

// What the holder of a listing makes and deletes is entered in it; the
// first match in byte order is taken, as without a listing; the listing
// grows past the room it was made with.
TEST(PosixFileSystem, AListingHeldEntersWhatItsHolderMakesAndDeletes) {
  ScratchDirectory dir;
  PosixFileSystem files;
  WriteFile("aBC.DAT", "second\r\n");
  WriteFile("Abc.dat", "first\r\n");
  WriteFile("old.dat", "");
  const auto listing = files.ListWorkingDirectoryOnce();
  EXPECT_EQ(files.OpenForReading("ABC.DAT")->ReadLine(), "first");

  files.Delete("OLD.DAT");
  EXPECT_FALSE(std::filesystem::exists("old.dat"));
  EXPECT_FALSE(files.FileExists("OLD.DAT"));
  files.OpenForWriting("OLD.DAT")->Close();
  EXPECT_TRUE(std::filesystem::exists("OLD.DAT"));  // made as spelled

  for (int i = 0; i < 300; ++i) files.AppendLine("F" + std::to_string(i) + ".DAT", "line");
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(files.FileExists("f" + std::to_string(i) + ".dat")) << i;
  files.Delete("f7.dat");
  EXPECT_FALSE(std::filesystem::exists("F7.DAT"));
  EXPECT_FALSE(files.FileExists("F7.DAT"));

  // A FIFO another program makes meanwhile is no file to write.
  ASSERT_EQ(mkfifo("FIFO.DAT", 0600), 0);
  EXPECT_THROW(files.OpenForWriting("FIFO.DAT"), Failure);

  // One listing at a time: a second one asked for changes nothing.
  files.ListWorkingDirectoryOnce().reset();
  WriteFile("late.dat", "");
  EXPECT_FALSE(files.FileExists("LATE.DAT"));
}

TEST(PosixFileSystem, AFullDeviceIsDiskFull) {
  ScratchDirectory dir;
  PosixFileSystem files;
  std::filesystem::create_symlink("/dev/full", "FULL.DAT");
  try {
    files.AppendLine("FULL.DAT", "line");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), 61);
  }
}

// A disk that fills up in the middle of a line: write() stores part of the
// bytes, and the next call fails. What was stored of the failing line is
// taken back, so the file ends with a whole line, as before that write.
TEST(PosixFileSystem, AWriteThatFailsPartWayLeavesTheFileAsBeforeIt) {
  // Each step of a script is one write() call: bytes stored, or -errno.
  using Script = std::vector<long>;
  // To a file holding "old\r\n": one line appended (the line's text, its
  // CR LF added), or a writer that appends; else a writer to a new file.
  enum How { kAppendLine, kAppend, kWrite };
  struct Case {
    const char* what;
    How how;
    std::vector<std::string> writes;
    Script script;
    int number;  // 0: no failure
    std::string file;
  } cases[] = {
      {"one line: part of it, then a full disk", kAppendLine, {"TEMPERATURE 55 DEG F"}, {11, -ENOSPC}, 61, "old\r\n"},
      {"one line: nothing stored", kAppendLine, {"LINE"}, {-ENOSPC}, 61, "old\r\n"},
      {"one line: short writes that go through", kAppendLine, {"LINE"}, {1, 2, 3}, 0, "old\r\nLINE\r\n"},
      {"append: part of the line, then a full disk",
       kAppend,
       {"TEMPERATURE 55 DEG F\r\n"},
       {11, -ENOSPC},
       61,
       "old\r\n"},
      {"append: short writes that go through", kAppend, {"LINE\r\n"}, {1, 2, 3}, 0, "old\r\nLINE\r\n"},
      {"new file: part of the header, then an I/O error", kWrite, {"ONE\r\nTWO\r\nTHREE\r\n"}, {9, -EIO}, 57, ""},
      // The first 64 KiB went out whole in a write of their own; only the
      // line after them is taken back.
      {"new file: a later flush fails",
       kWrite,
       {std::string(65534, 'x') + "\r\n", "NEXT\r\n"},
       {65536, 2, -ENOSPC},
       61,
       std::string(65534, 'x') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    WriteFile("OUT.DAT", "old\r\n");
    std::size_t step = 0;
    PosixFileSystem files([&](int fd, const char* bytes, std::size_t size) -> ssize_t {
      const long next = step < c.script.size() ? c.script[step++] : static_cast<long>(size);
      if (next < 0) {
        errno = static_cast<int>(-next);
        return -1;
      }
      return ::write(fd, bytes, std::min(size, static_cast<std::size_t>(next)));
    });
    const auto open_descriptors = [] {
      return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    const auto descriptors_before = open_descriptors();
    int number = 0;
    try {
      if (c.how == kAppendLine) {
        files.AppendLine("OUT.DAT", c.writes.front());
      } else {
        auto writer = c.how == kAppend ? files.OpenForAppending("OUT.DAT") : files.OpenForWriting("OUT.DAT");
        for (const auto& bytes : c.writes) writer->Write(bytes);
        writer->Close();
      }
    } catch (const Failure& failure) {
      number = failure.number();
    }
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(step, c.script.size());
    EXPECT_EQ(open_descriptors(), descriptors_before);  // a failure closes the file too
    const std::string file = ReadFile("OUT.DAT");
    EXPECT_TRUE(file == c.file) << file.size() << " bytes, ending "
                                << ::testing::PrintToString(
                                       file.substr(file.size() - std::min<std::size_t>(file.size(), 24)));
  }
}

// The working directory's lock is the directory's and XAV.CNF's: either
// guards. Only where neither can be taken (the directory may not be
// opened, the file system takes no locks) does the lock guard nothing, and
// it says which failed and why. The lock call is scripted: what it answers
// for the directory and for the file (0 locks, else the errno).
TEST(PosixFileSystem, TheLockGuardsWhereTheDirectoryOrTheFileLocks) {
  struct Case {
    const char* what;
    int directory;
    int file;
    bool with_file;
    std::string why_unguarded;
  } cases[] = {
      {"both lock", 0, 0, true, ""},
      {"only the file locks", ENOLCK, 0, true, ""},
      {"only the directory locks", 0, EOPNOTSUPP, true, ""},
      {"the directory locks, there is no file", 0, 0, false, ""},
      {"neither locks", ENOLCK, EOPNOTSUPP, true,
       "no lock on the directory (No locks available) nor on XAV.CNF (Operation not supported)"},
      {"the directory does not lock, there is no file", ENOLCK, 0, false,
       "no lock on the directory (No locks available) nor on XAV.CNF (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    if (c.with_file) WriteFile("xav.cnf", "");  // found as a DOS name, as the configuration is
    Lines locked;
    PosixFileSystem files([](int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); },
                          [&](int fd, int operation) {
                            struct stat info {};
                            fstat(fd, &info);
                            const bool directory = S_ISDIR(info.st_mode);
                            locked.push_back(directory ? "directory" : "file");
                            if (const int error = directory ? c.directory : c.file) {
                              errno = error;
                              return -1;
                            }
                            return ::flock(fd, operation);
                          });
    const auto lock = files.LockWorkingDirectory("XAV.CNF");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->WhyUnguarded(), c.why_unguarded);
    // The directory first, then the file: every process takes them in that order.
    const Lines in_order = c.with_file ? Lines{"directory", "file"} : Lines{"directory"};
    EXPECT_EQ(locked, in_order);
  }
}

TEST(PosixFileSystem, ADeviceIsWrittenWithBlockingIo) {
  // More than a terminal's buffer holds, read slowly at the other end: the
  // writer waits for room where a non-blocking one would fail.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  const std::size_t total = 1024 * 1024;
  std::size_t received = 0;
  std::thread reader([&] {
    char buffer[4096];
    while (received < total) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      received += static_cast<std::size_t>(n);
    }
  });
  PosixFileSystem files;
  EXPECT_NO_THROW({
    auto writer = files.OpenForWriting(device);
    writer->Write(std::string(total, 'x'));  // no line ends, which a terminal would expand
    writer->Close();
  });
  reader.join();
  close(master);
  EXPECT_EQ(received, total);
}

TEST(ErrnoFailure, MapsOntoClassicNumbers) {
  struct Case {
    int error_code;
    int number;
  } cases[] = {{ENOENT, 53}, {ENOSPC, 61}, {EACCES, 70},       {EPERM, 70},  {EROFS, 70},  {ENOTDIR, 76},
               {EMFILE, 67}, {EIO, 57},    {ENAMETOOLONG, 64}, {EISDIR, 75}, {EDQUOT, 61}, {ENOMEM, 7}};
  for (const auto& c : cases) EXPECT_EQ(FailureNumberFromErrno(c.error_code), c.number) << c.error_code;
}

}  // namespace
}  // namespace xav

namespace xav {
namespace {

TEST(PosixFileSystem, AnEndlessLineIsOutOfStringSpace) {
  test::ScratchDirectory dir;
  test::WriteFile("LONG.LOG",
                  "short\r\n" + std::string(10 * 1024 * 1024, 'x') + "\r\n" + std::string(17 * 1024 * 1024, '\0'));
  PosixFileSystem files;
  auto reader = files.OpenForReading("LONG.LOG");
  EXPECT_EQ(reader->ReadLine(), "short");
  EXPECT_EQ(reader->ReadLine()->size(), 10u * 1024 * 1024);  // long, but still a line
  try {
    reader->ReadLine();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 14);
  }
}

}  // namespace
}  // namespace xav
