#include "importer/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace xav::import {
namespace {

std::string Why(std::string_view action, int error) {
  return std::string(action) + ": " + std::strerror(error);
}

// The mode a new file would get: rw for everyone the umask allows. A file
// that is replaced keeps its own mode.
mode_t ModeFor(const std::string& path) {
  struct stat existing{};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  const auto directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Why("cannot create a temporary file in " + directory.string(), errno);
  const std::string temporary(name.data());
  const auto fail = [&](std::string_view action) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Why(action, error);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + temporary);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, ModeFor(path)) != 0) return fail("cannot set the mode of " + temporary);
  if (::fsync(fd) != 0) return fail("cannot write " + temporary);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Why("cannot write " + temporary, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Why("cannot replace " + path, error);
  }
  return {};
}

}  // namespace xav::import
