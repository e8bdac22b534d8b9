/*
 * Tests set the public names and unlistable at any time, and the next ListFiles call answers from
 * them. Opening a file or locking the directory throws std::logic_error, so a test whose code goes
 * beyond listing fails visibly. The existence and link queries answer false, and Delete does
 * nothing.
 */
#pragma once
// A file system that only lists names: all that a file list box reads.
#include <stdexcept>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "platform/file_system.h"

namespace xav::test {

class ListedFiles final : public FileSystem {
 public:
  explicit ListedFiles(std::vector<std::string> names = {}) : names(std::move(names)) {}
  bool FileExists(std::string_view) override { return false; }
  std::unique_ptr<LineReader> OpenForReading(std::string_view) override { throw std::logic_error("not listed"); }
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view) override { throw std::logic_error("not listed"); }
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view) override { throw std::logic_error("not listed"); }
  void Delete(std::string_view) override {}
  bool IsLink(std::string_view) override { return false; }
  std::vector<std::string> ListFiles() override {
    // Thrown before names is touched, so clearing the flag brings the same names back.
    if (unlistable) throw Failure(failure_number::kPermissionDenied, "injected");
    return names;
  }
  std::unique_ptr<DirectoryLock> LockWorkingDirectory(std::string_view) override {
    throw std::logic_error("not listed");
  }

  std::vector<std::string> names;
  bool unlistable = false;  // a directory without read permission
};

}  // namespace xav::test
