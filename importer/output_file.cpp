/*
 * Resolves the name to the file it finally reaches, looks at what stands there, and then either
 * replaces that file by renaming a finished temporary file over it or writes into it directly.
 * Both ways share one write loop and report through texts, an empty one meaning success. In a
 * replacement the order is fixed: content, owner, mode, sync, close, rename, then the directory. A
 * failure before or at the rename removes the temporary file and leaves the target alone.
 */
#include "importer/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "importer/temporary_file_guard.h"

namespace xav::import {
namespace {

namespace fs = std::filesystem;

std::string Why(std::string_view action, int error) { return std::string(action) + ": " + std::strerror(error); }

// Returns 0 or the errno of the failed write. A write may take fewer bytes than asked, so the loop
// goes on from where the last one stopped.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal came before any byte was taken, so the same range is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// The file a name reaches: a symbolic link followed to its target (which
// need not exist yet), at most as many links deep as the system follows.
std::string Followed(const std::string& path, std::string& why) {
  fs::path at(path);
  for (int depth = 0; depth < 40; ++depth) {
    struct stat own {};
    // A name that cannot be examined is returned as it stands; the caller's stat then finds out
    // whether it is missing or out of reach.
    if (::lstat(at.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return at.string();
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(at.c_str(), target.data(), PATH_MAX);
    if (n < 0) {
      why = Why("cannot follow " + path, errno);
      return {};
    }
    // readlink adds no terminating zero, so the length has to come from n.
    const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
    // A relative target counts from the link's own directory: /a/b pointing to c leads to /a/c.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  why = Why("cannot follow " + path, ELOOP);
  return {};
}

std::string WriteDirectly(const std::string& path, std::string_view bytes) {
  // Without O_CREAT, a name that vanished since the caller's check is an error and not a new
  // regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Why("cannot write " + path, errno);
  const int error = WriteAll(fd, bytes);
  // An earlier write error takes precedence over one from close.
  if (::close(fd) != 0 && error == 0) return Why("cannot write " + path, errno);
  return error == 0 ? std::string() : Why("cannot write " + path, error);
}

// The temporary file's name beside the target: ".NAME.XXXXXX", or a short
// one where that would be too long a name.
std::string TemporaryPattern(const fs::path& target) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string own = "." + target.filename().string() + ".XXXXXX";
  const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on failure or where there is no limit; 255 then serves.
  const bool fits = own.size() <= static_cast<std::size_t>(longest > 0 ? longest : 255);
  return (directory / (fits ? own : std::string(".xavcis-import.XXXXXX"))).string();
}

std::string ReplaceWhole(const std::string& target, std::string_view bytes, const struct stat* existing) {
  const fs::path path(target);
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = TemporaryPattern(path);
  // mkstemp writes the chosen name over the X's, so it needs a writable, zero-ended buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Why("cannot create a temporary file in " + directory.string(), errno);
  // From here on each way out calls ForgetTemporaryFile, after the file has been unlinked or
  // renamed.
  GuardTemporaryFile(name.data());
  const std::string temporary(name.data());
  // For failures while fd is still open. The error comes in as an argument because close and
  // unlink may change errno.
  const auto fail = [&](std::string_view action, int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    ForgetTemporaryFile();
    return Why(action, error);
  };
  if (const int error = WriteAll(fd, bytes); error != 0) return fail("cannot write " + temporary, error);
  // A file replaced keeps its mode, and its owner where the program may
  // give it (root may; anyone may keep his own).
  mode_t mode = 0;
  if (existing != nullptr) {
    mode = existing->st_mode & 07777;
    // The owner is set before the mode, since a change of owner can clear the set-user-ID and
    // set-group-ID bits.
    if (::fchown(fd, existing->st_uid, existing->st_gid) != 0 && errno != EPERM) {
      return fail("cannot give " + temporary + " its owner", errno);
    }
  } else {
    // The mask can be read only by setting it, so it is put back at once. mkstemp made the file
    // 0600; with a mask of 022 it becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of " + temporary, errno);
  // Synced before the rename, so that after a crash the name does not stand for content that never
  // reached the disk.
  if (::fsync(fd) != 0) return fail("cannot write " + temporary, errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ForgetTemporaryFile();
    return Why("cannot write " + temporary, error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ForgetTemporaryFile();
    return Why("cannot replace " + target, error);
  }
  ForgetTemporaryFile();
  // The rename is on disk only once the directory is.
  const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so trouble with the directory is not reported as a
  // failure.
  if (directory_fd >= 0) {
    ::fsync(directory_fd);
    ::close(directory_fd);
  }
  return {};
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string why;
  const std::string target = Followed(path, why);
  if (!why.empty()) return why;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) {
    // Only a missing file leads to a new one; other errors, such as a directory that may not be
    // searched, are reported.
    if (errno != ENOENT) return Why("cannot write " + path, errno);
    return ReplaceWhole(target, bytes, nullptr);
  }
  if (S_ISDIR(existing.st_mode)) return path + " is a directory";
  if (S_ISSOCK(existing.st_mode)) return path + " is a socket";
  if (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
    return WriteDirectly(target, bytes);
  }
  // As ">" refuses it: a file the user may not write is not replaced.
  if (::access(target.c_str(), W_OK) != 0) {
    // A rename asks for write permission on the directory, not on the file, so without this check
    // a read-only file would be replaced.
    if (errno == EACCES || errno == EROFS || errno == EPERM) return path + " is read-only";
    return Why("cannot write " + path, errno);
  }
  return ReplaceWhole(target, bytes, &existing);
}

}  // namespace xav::import
