#pragma once
// A fresh temporary working directory for one test: the test runs inside it
// and it is removed afterwards, so tests never touch the source tree.
#include <filesystem>
#include <string>
#include <string_view>

namespace xav::test {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& name, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& name);
// A file of the source tree.
std::filesystem::path SourcePath(std::string_view relative);

}  // namespace xav::test
