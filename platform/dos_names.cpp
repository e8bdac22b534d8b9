#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

#include "text/ascii_case.h"

namespace xav {
namespace {

std::optional<std::string> MatchInDirectory(const std::string& directory, std::string_view wanted) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.empty() ? "." : directory.c_str()),
                                          closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entry_name(entry->d_name);
    if (SameDosName(entry_name, wanted) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  }
  return best;
}

}  // namespace

bool SameDosName(std::string_view a, std::string_view b) { return SameIgnoringAsciiCase(a, b); }

std::string ResolveDosName(std::string_view name) {
  std::string resolved;
  std::size_t start = 0;
  if (name.starts_with('/')) {
    resolved = "/";
    start = 1;
  }
  while (start <= name.size()) {
    const auto slash = name.find('/', start);
    const auto end = slash == std::string_view::npos ? name.size() : slash;
    const std::string_view component = name.substr(start, end - start);
    const std::string directory = resolved;
    std::string candidate = directory + std::string(component);
    struct stat info {};
    if (!component.empty() && component != "." && component != ".." &&
        lstat(candidate.c_str(), &info) != 0) {
      if (auto match = MatchInDirectory(directory, component)) candidate = directory + *match;
    }
    resolved = std::move(candidate);
    if (slash == std::string_view::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

}  // namespace xav
