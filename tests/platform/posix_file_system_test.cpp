#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "failure/failure.h"
#include "platform/errno_failure.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

std::vector<std::string> LinesOf(std::string_view bytes) {
  WriteFile("IN.TXT", bytes);
  PosixFileSystem files;
  auto reader = files.OpenForReading("IN.TXT");
  std::vector<std::string> lines;
  while (auto line = reader->ReadLine()) lines.push_back(*line);
  return lines;
}

using Lines = std::vector<std::string>;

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
      {"A\r\n\x1a", {"A"}},            // the DOS end-of-file mark
      {"A\x1a\x1a\x1a", {"A"}},
      {"\x1a", {}},
      {"A\x1a" "B\r\n", {"A\x1a" "B"}},  // Ctrl-Z inside is text
      {"A\x1a\r\nB", {"A\x1a", "B"}},
      {std::string("N\0L\r\n", 5), {std::string("N\0L", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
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
  EXPECT_EQ(number_of([&] { files.OpenForWriting("FIFO.LOG"); }), 71);  // no reader
  EXPECT_EQ(number_of([&] { files.OpenForAppending("FIFO.LOG"); }), 71);  // and no stall
  EXPECT_EQ(number_of([&] { files.OpenForWriting("NOPE/X.DAT"); }), 53);
  EXPECT_EQ(number_of([&] { files.OpenForWriting("X.LOG/Y"); }), 76);
  EXPECT_EQ(number_of([&] { files.Delete("MISSING.DAT"); }), 53);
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
  struct Case {
    const char* what;
    bool append;  // to a file holding "old\r\n"; else written anew
    std::vector<std::string> writes;
    Script script;
    int number;  // 0: no failure
    std::string file;
  } cases[] = {
      {"append: part of the line, then a full disk", true, {"TEMPERATURE 55 DEG F\r\n"}, {11, -ENOSPC},
       61, "old\r\n"},
      {"append: nothing stored", true, {"LINE\r\n"}, {-ENOSPC}, 61, "old\r\n"},
      {"append: short writes that go through", true, {"LINE\r\n"}, {1, 2, 3}, 0, "old\r\nLINE\r\n"},
      {"new file: part of the header, then an I/O error", false, {"ONE\r\nTWO\r\nTHREE\r\n"}, {9, -EIO},
       57, ""},
      // The first 64 KiB went out whole in a write of their own; only the
      // line after them is taken back.
      {"new file: a later flush fails", false, {std::string(65534, 'x') + "\r\n", "NEXT\r\n"},
       {65536, 2, -ENOSPC}, 61, std::string(65534, 'x') + "\r\n"},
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
    int number = 0;
    try {
      auto writer = c.append ? files.OpenForAppending("OUT.DAT") : files.OpenForWriting("OUT.DAT");
      for (const auto& bytes : c.writes) writer->Write(bytes);
      writer->Close();
    } catch (const Failure& failure) {
      number = failure.number();
    }
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(step, c.script.size());
    const std::string file = ReadFile("OUT.DAT");
    EXPECT_TRUE(file == c.file) << file.size() << " bytes, ending "
                                << ::testing::PrintToString(file.substr(file.size() - std::min<std::size_t>(file.size(), 24)));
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
  } cases[] = {{ENOENT, 53}, {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
               {ENOTDIR, 76}, {EMFILE, 67}, {EIO, 57}, {ENAMETOOLONG, 64}, {EISDIR, 75},
               {EDQUOT, 61}, {ENOMEM, 7}};
  for (const auto& c : cases) EXPECT_EQ(FailureNumberFromErrno(c.error_code), c.number) << c.error_code;
}

}  // namespace
}  // namespace xav

namespace xav {
namespace {

TEST(PosixFileSystem, AnEndlessLineIsOutOfStringSpace) {
  test::ScratchDirectory dir;
  test::WriteFile("LONG.LOG", "short\r\n" + std::string(10 * 1024 * 1024, 'x') + "\r\n" +
                                  std::string(17 * 1024 * 1024, '\0'));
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
