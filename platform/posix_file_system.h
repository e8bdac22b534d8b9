#pragma once
// The real file system, through POSIX calls on the working directory.
#include "platform/file_system.h"

namespace xav {

class PosixFileSystem final : public FileSystem {
 public:
  bool FileExists(std::string_view name) override;
  std::unique_ptr<LineReader> OpenForReading(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForWriting(std::string_view name) override;
  std::unique_ptr<FileWriter> OpenForAppending(std::string_view name) override;
  void Delete(std::string_view name) override;
  std::vector<std::string> ListFiles() override;
};

}  // namespace xav
