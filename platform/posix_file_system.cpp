#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "failure/failure.h"
#include "platform/dos_names.h"
#include "platform/errno_failure.h"

namespace xav {
namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kBufferSize = 64 * 1024;
// No report line comes near this; a longer "line" (a binary file, a capture
// without line ends) would otherwise be held whole in memory.
constexpr std::size_t kMaxLineLength = 16 * 1024 * 1024;

// Opens name as spelled and, when that finds nothing, the entry that matches
// it as a DOS name. O_NONBLOCK keeps a FIFO or a device from stalling the
// open. It stays set: it has no effect on a regular file, and a conversion
// opens files for every line it writes, so a system call saved here is
// saved thousands of times. Only a writer to a device clears it.
int OpenDosName(std::string_view name, int flags) {
  std::string path(name);
  if (path.empty()) {
    errno = EINVAL;
    return -1;
  }
  const int base = flags | O_NONBLOCK | O_CLOEXEC;
  int fd = open(path.c_str(), base & ~O_CREAT, 0666);
  if (fd < 0 && errno == ENOENT) {
    path = ResolveDosName(name);
    fd = open(path.c_str(), base, 0666);
  }
  return fd;
}

class PosixLineReader final : public LineReader {
 public:
  PosixLineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)), buffer_(kBufferSize) {}
  ~PosixLineReader() override { Close(); }

  std::optional<std::string> ReadLine() override {
    if (fd_ < 0 && pos_ == end_) return std::nullopt;
    std::string line;
    bool consumed = false;
    while (true) {
      if (pos_ == end_ && !Fill()) return consumed ? std::optional(line) : std::nullopt;
      const char c = buffer_[pos_];
      if (c == '\n') {
        ++pos_;
        return line;
      }
      if (c == '\r') {
        ++pos_;
        if ((pos_ < end_ || Fill()) && buffer_[pos_] == '\n') ++pos_;
        return line;
      }
      if (c == kCtrlZ) {
        // A run of Ctrl-Z that reaches the end of the file is the DOS
        // end-of-file mark; anywhere else it is text.
        std::size_t run = 0;
        while ((pos_ < end_ || Fill()) && buffer_[pos_] == kCtrlZ) {
          ++run;
          ++pos_;
        }
        if (pos_ == end_) return consumed ? std::optional(line) : std::nullopt;
        line.append(run, kCtrlZ);
        consumed = true;
        if (line.size() > kMaxLineLength) {
          throw Failure(failure_number::kOutOfStringSpace, "line longer than 16 MiB", {"read", name_});
        }
        continue;
      }
      const auto stop = std::find_if(buffer_.begin() + static_cast<long>(pos_),
                                     buffer_.begin() + static_cast<long>(end_), [](char ch) {
                                       return ch == '\n' || ch == '\r' || ch == kCtrlZ;
                                     });
      const auto taken = static_cast<std::size_t>(stop - buffer_.begin()) - pos_;
      line.append(buffer_.data() + pos_, taken);
      pos_ += taken;
      consumed = true;
      if (line.size() > kMaxLineLength) {
        throw Failure(failure_number::kOutOfStringSpace, "line longer than 16 MiB", {"read", name_});
      }
    }
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
  }

 private:
  // Refills the buffer; false at the end of the file.
  bool Fill() {
    if (fd_ < 0) return false;
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) ThrowErrnoFailure(errno, "read", name_);
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return n > 0;
  }

  int fd_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

class PosixFileWriter final : public FileWriter {
 public:
  PosixFileWriter(int fd, std::string name, const WriteCall& write)
      : fd_(fd), name_(std::move(name)), write_(write) {}
  ~PosixFileWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(std::string_view bytes) override {
    pending_.append(bytes);
    if (pending_.size() >= kBufferSize) Flush();
  }

  void Close() override {
    if (fd_ < 0) return;
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrnoFailure(errno, "close", name_);
  }

 private:
  // Callers hand over whole lines, and pending_ always ends where one of
  // their writes ended, so a flush that is taken back leaves whole lines.
  void Flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
      const ssize_t n = write_(fd_, pending_.data() + done, pending_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        pending_.clear();
        TakeBack(done);
        ThrowErrnoFailure(error, "write", name_);
      }
      done += static_cast<std::size_t>(n);
    }
    pending_.clear();
  }

  // A write that stored part of its bytes and then failed (a disk that
  // fills up in the middle of a line) leaves the file as it was before
  // them: the part is cut off again, which needs no space. Only a failure
  // comes here, so a write that goes through costs no extra call.
  void TakeBack(std::size_t stored) {
    if (stored == 0) return;
    // Appending or writing from the start, the offset stands right after
    // the stored part. A device or a FIFO cannot be cut and is left alone.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= static_cast<off_t>(stored)) (void)::ftruncate(fd_, end - static_cast<off_t>(stored));
  }

  int fd_;
  std::string name_;
  const WriteCall& write_;
  std::string pending_;
};

// The lock is an advisory flock on the directory itself, opened for reading:
// no lock file to leave behind, and a read-only directory locks as well.
// Closing the descriptor releases it, also when the process dies.
class PosixDirectoryLock final : public DirectoryLock {
 public:
  explicit PosixDirectoryLock(int fd) : fd_(fd) {}
  ~PosixDirectoryLock() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_;
};

constexpr auto kLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockPoll = std::chrono::milliseconds(10);
// The tries are counted as well as the time: under a frozen clock (a test
// run under faketime) the deadline would never come.
constexpr int kLockTries = kLockWait / kLockPoll;

}  // namespace

PosixFileSystem::PosixFileSystem()
    : write_([](int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }) {}

PosixFileSystem::PosixFileSystem(WriteCall write) : write_(std::move(write)) {}

std::unique_ptr<FileWriter> PosixFileSystem::OpenWriter(std::string_view name, int mode_flags) {
  const int fd = OpenDosName(name, O_WRONLY | O_CREAT | mode_flags);
  if (fd < 0) ThrowErrnoFailure(errno, "open", name);
  // Appending, the one operation a conversion repeats for every line, is
  // spared the check below: the open cannot stall (O_NONBLOCK), and O_APPEND
  // puts every write at the end of whatever was opened, so even a disk
  // device is not overwritten (it is full instead). A FIFO with a reader
  // takes the line; a device is written without blocking.
  if (mode_flags & O_APPEND) return std::make_unique<PosixFileWriter>(fd, std::string(name), write_);
  struct stat info {};
  if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    ::close(fd);
    ThrowErrnoFailure(EISDIR, "open", name);  // a FIFO or socket is no DOS file
  }
  // A device (the printer, a terminal) is written with blocking I/O, so a
  // full device buffer waits instead of failing.
  if (S_ISCHR(info.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixFileWriter>(fd, std::string(name), write_);
}

bool PosixFileSystem::FileExists(std::string_view name) {
  const int fd = OpenDosName(name, O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

std::unique_ptr<LineReader> PosixFileSystem::OpenForReading(std::string_view name) {
  const int fd = OpenDosName(name, O_RDONLY);
  if (fd < 0) ThrowErrnoFailure(errno, "open", name);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    ThrowErrnoFailure(EISDIR, "open", name);  // directories, FIFOs, devices
  }
  return std::make_unique<PosixLineReader>(fd, std::string(name));
}

std::unique_ptr<FileWriter> PosixFileSystem::OpenForWriting(std::string_view name) {
  return OpenWriter(name, O_TRUNC);
}

std::unique_ptr<FileWriter> PosixFileSystem::OpenForAppending(std::string_view name) {
  return OpenWriter(name, O_APPEND);
}

void PosixFileSystem::Delete(std::string_view name) {
  const std::string spelled(name);
  if (::unlink(spelled.c_str()) == 0) return;
  if (errno == ENOENT && ::unlink(ResolveDosName(name).c_str()) == 0) return;
  ThrowErrnoFailure(errno, "delete", name);
}

bool PosixFileSystem::IsLink(std::string_view name) {
  struct stat info {};
  const std::string spelled(name);
  if (::lstat(spelled.c_str(), &info) != 0 &&
      (errno != ENOENT || ::lstat(ResolveDosName(name).c_str(), &info) != 0)) {
    return false;
  }
  return S_ISLNK(info.st_mode);
}

std::unique_ptr<DirectoryLock> PosixFileSystem::LockWorkingDirectory() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened, or a file system without locks,
  // converts as it always did, unguarded.
  if (fd < 0) return std::make_unique<PosixDirectoryLock>(-1);
  auto lock = std::make_unique<PosixDirectoryLock>(fd);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (int tries = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return lock;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero() || tries >= kLockTries) return nullptr;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kLockPoll));
  }
  return lock;
}

std::vector<std::string> PosixFileSystem::ListFiles() {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("."), closedir);
  if (!dir) ThrowErrnoFailure(errno, "list", ".");
  while (const dirent* entry = readdir(dir.get())) {
    // The directory says what most entries are; only a link (to a regular
    // file or not) or an entry of a file system that does not say is looked
    // at, so listing a Skyvane directory costs no call per file.
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      regular = stat(entry->d_name, &info) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace xav
