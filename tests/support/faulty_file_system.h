#pragma once
// A file system that passes every operation to the real one, counts them,
// and fails a chosen one with a chosen errno, as a full disk or a pulled
// cable would.
#include <array>
#include <string>

#include "platform/file_system.h"

namespace xav::test {

enum class FileOp { kOpenForReading, kReadLine, kOpenForWriting, kOpenForAppending, kWrite, kClose, kDelete };
inline constexpr std::array kAllFileOps{
    FileOp::kOpenForReading, FileOp::kReadLine, FileOp::kOpenForWriting, FileOp::kOpenForAppending,
    FileOp::kWrite,          FileOp::kClose,    FileOp::kDelete};
const char* FileOpName(FileOp op);

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}

  // The nth (from 1) operation of this kind fails with error_code; only
  // operations on files whose name is name count when name is not empty.
  // kNoFailure throws an exception that is no Failure instead, as a fault
  // of the program would.
  static constexpr int kNoFailure = -1;
  void FailOnce(FileOp op, long nth, int error_code, std::string name = {});
  long Count(FileOp op) const { return counts_[static_cast<std::size_t>(op)]; }
  bool Fired() const { return fired_; }

  // Counts the operation and throws when it is the one chosen to fail.
  void Check(FileOp op, std::string_view name);

  bool FileExists(std::string_view name) override { return real_.FileExists(name); }
  std::unique_ptr<LineReader> OpenForReading(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) override;
  void Delete(std::string_view name) override;
  bool IsLink(std::string_view name) override { return real_.IsLink(name); }
  std::vector<std::string> ListFiles() override { return real_.ListFiles(); }
  std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view file_in_it) override {
    return real_.LockWorkingDirectory(file_in_it);
  }
  std::unique_ptr<DirectoryListing> ListWorkingDirectoryOnce() override { return real_.ListWorkingDirectoryOnce(); }

 private:
  FileSystem& real_;
  std::array<long, kAllFileOps.size()> counts_{};
  FileOp fail_op_ = FileOp::kOpenForReading;
  long fail_nth_ = 0;
  int fail_errno_ = 0;
  std::string fail_name_;
  bool fired_ = false;
};

}  // namespace xav::test
