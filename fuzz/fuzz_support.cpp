/*
 * Reports a broken promise by aborting, keeps the process in a temporary directory of its own, and
 * reads the number out of a failure box. EnterWorkDirectory must have run before
 * RemoveFilesExcept, which empties whatever directory is current.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace xav::fuzz {

void Finding(std::string_view what) {
  fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  abort();
}

const std::string& EnterWorkDirectory() {
  // The initializer of a static runs only once, so later calls skip the lambda.
  static const std::string directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "xavcis-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
    // The work happens one level down, so that a file written beside the
    // working directory (a name leading to "..") can be seen.
    const std::string work = pattern + "/work";
    std::filesystem::create_directory(work);
    Require(chdir(work.c_str()) == 0, "chdir failed");
    // Static because the atexit handler can capture nothing. It is constructed before the handler
    // is registered, so it is destroyed only after the handler has run.
    static std::string top;
    top = pattern;
    // Gone at a normal end; a finding leaves it for a look.
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(top, ignored);
    });
    return work;
  }();
  return directory;
}

void RemoveFilesExcept(std::initializer_list<std::string_view> keep) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    bool kept = false;
    for (const auto k : keep) kept = kept || name == k;
    if (!kept) std::filesystem::remove_all(entry.path());
  }
}

int BoxNumber(std::string_view text, std::string_view code) {
  const std::string marker = "Reference error number = " + std::string(code) + " ";
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return -1;
  const auto digits = text.substr(at + marker.size());
  int number = 0;
  std::size_t i = 0;
  // Six digits at most keep the number within int. "57" and CR LF gives 57; a seventh digit stands
  // where the CR LF is due and gives -1.
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9' && i < 6; ++i) {
    number = number * 10 + (digits[i] - '0');
  }
  if (i == 0 || digits.substr(i, 2) != "\r\n") return -1;
  return number;
}

}  // namespace xav::fuzz
