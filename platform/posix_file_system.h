#pragma once
// The real file system, through POSIX calls on the working directory.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/dos_names.h"
#include "platform/file_system.h"

namespace xav {

// The system call that stores bytes in a file, as write(2): the count
// stored, which may be less than size, or -1 with errno. Tests put a short
// or failing write in its place, below the writer's loop.
using WriteCall = std::function<ssize_t(int fd, const char* bytes, std::size_t size)>;

// The system call that locks an open file, as flock(2): 0, or -1 with
// errno. Tests put one in its place that fails as a file system without
// locks does.
using LockCall = std::function<int(int fd, int operation)>;

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem();
  // Every writer of this file system stores its bytes through write; the
  // file system must outlive its writers.
  explicit PosixFileSystem(WriteCall write);
  // The working directory's lock is taken through lock as well.
  PosixFileSystem(WriteCall write, LockCall lock);

  bool FileExists(std::string_view name) override;
  std::unique_ptr<LineReader> OpenForReading(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) override;
  void AppendLine(std::string_view name, std::string_view text) override;
  void Delete(std::string_view name) override;
  bool IsLink(std::string_view name) override;
  std::vector<std::string> ListFiles() override;
  std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view file_in_it) override;
  std::unique_ptr<DirectoryListing> ListWorkingDirectoryOnce() override;

 private:
  std::unique_ptr<FileWriter> OpenWriter(std::string_view name, int mode_flags);
  // created, when given, tells whether the open made the file.
  int OpenDosName(std::string_view name, int flags, bool* created = nullptr);
  // The listed entries that a name of the working directory is looked up
  // in; none for a name with a directory in it, or when nothing is listed.
  DirectoryEntries* ListedFor(std::string_view name);

  WriteCall write_;
  LockCall lock_;
  std::string line_;                        // the line AppendLine writes, kept for the next
  std::string path_;                        // the path a name was found at, kept for the next
  std::optional<DirectoryEntries> listed_;  // while a listing is held
};

}  // namespace xav
