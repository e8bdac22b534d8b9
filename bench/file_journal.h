#pragma once
// The journal of a program run's file operations: every request the
// program makes of its file system, in order, with the bytes it wrote.
// The floor program replays it with nothing but the system calls each
// request needs, which is what no implementation of the conversion can
// go below.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace xav::bench {

enum class FileRequest : char {
  kExists = 'E',
  kRead = 'R',    // opened, read from the start, closed
  kWrite = 'W',   // created or emptied, written, closed
  kAppend = 'A',  // opened at its end, written, closed
  kDelete = 'D',
  kList = 'L',  // the working directory listed
  kLock = 'K',  // the working directory and the named file in it locked for the rest of the run
};

struct JournalEntry {
  FileRequest request = FileRequest::kExists;
  std::string name;
  std::string bytes;             // what was written (kWrite, kAppend)
  std::uint64_t bytes_read = 0;  // kRead: how far the program read ...
  bool read_to_end = false;      // ... or that it read to the end
};

// Passes every request on to the real file system and notes it.
class RecordingFileSystem final : public FileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& inner) : inner_(inner) {}

  bool FileExists(std::string_view name) override;
  std::unique_ptr<LineReader> OpenForReading(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) override;
  void Delete(std::string_view name) override;
  std::vector<std::string> ListFiles() override;
  // Passed on, not noted: once per conversion, and a test, not a file the
  // floor replays.
  bool IsLink(std::string_view name) override { return inner_.IsLink(name); }
  // Noted: the floor takes the lock too (two opens, a look at the file,
  // two locks and two closes a conversion).
  std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view file_in_it) override;
  // Passed on, not noted: how the converter finds its names, not a file
  // operation the conversion needs.
  std::unique_ptr<DirectoryListing> ListWorkingDirectoryOnce() override { return inner_.ListWorkingDirectoryOnce(); }

  const std::vector<JournalEntry>& journal() const { return *journal_; }

 private:
  std::unique_ptr<FileWriter> Writer(FileRequest request, std::string_view name, std::unique_ptr<FileWriter> inner);
  std::size_t Note(FileRequest request, std::string_view name);

  FileSystem& inner_;
  // Shared with the open readers and writers, which fill in their entry.
  std::shared_ptr<std::vector<JournalEntry>> journal_ = std::make_shared<std::vector<JournalEntry>>();
};

// An entry as read back, pointing into the journal's text.
struct JournalRecord {
  FileRequest request = FileRequest::kExists;
  std::string_view name;
  std::string_view bytes;
  std::uint64_t bytes_read = 0;
  bool read_to_end = false;
};

// One record per entry: "<request> <name length> <bytes length>
// <bytes read> <to end>\n", then the name and the bytes.
std::string SerializeJournal(const std::vector<JournalEntry>& journal);

// Reads the records of a journal's text one after the other, so that a
// replay needs no copy of them.
class JournalCursor {
 public:
  explicit JournalCursor(std::string_view text) : text_(text) {}
  // The next record; false at the end. Throws std::runtime_error on a
  // malformed journal.
  bool Next(JournalRecord& record);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace xav::bench
