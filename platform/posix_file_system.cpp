#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "failure/failure.h"
#include "platform/dos_names.h"
#include "platform/errno_failure.h"
#include "text/byte_search.h"
#include "text/dos_text.h"
#include "text/line_sweep.h"

namespace xav {
namespace {

constexpr char kCtrlZ = kDosEndOfFile;
constexpr std::size_t kBufferSize = 64 * 1024;
// No report line comes near this; a longer "line" (a binary file, a capture
// without line ends) would otherwise be held whole in memory.
constexpr std::size_t kMaxLineLength = 16 * 1024 * 1024;

// A request on the path of name as a DOS name: call(path, last) makes it
// and returns what its system call returned, -1 with errno on a failure;
// last marks the final try, the one that may create the file. Without a
// listing, name is tried as spelled and, when that finds nothing, as
// ResolveDosName resolves it. With the working directory listed, a name
// of it that is listed as spelled, or that matches no entry, is tried once
// as spelled, which also finds a file made so since the listing; one that
// matches another entry is tried as spelled, then as that entry. used
// names the path of the last try, and listed tells whether it is listed.
template <typename Call>
int ByDosName(std::string_view name, const DirectoryEntries* entries, std::string& used, bool& listed,
              const Call& call) {
  used.assign(name);
  listed = false;
  if (entries) {
    const std::optional<std::string_view> entry = entries->Find(name);
    if (!entry || *entry == name) {
      listed = entry.has_value();
      return call(used, true);
    }
    const int result = call(used, false);
    if (result >= 0 || errno != ENOENT) return result;
    used = *entry;
    listed = true;
    return call(used, true);
  }
  const int result = call(used, false);
  if (result >= 0 || errno != ENOENT) return result;
  used = ResolveDosName(name);
  return call(used, true);
}

class PosixLineReader final : public LineReader {
 public:
  PosixLineReader(int fd, std::string name)
      : fd_(fd),
        name_(std::move(name)),
        buffer_(std::make_unique_for_overwrite<char[]>(kInitialCapacity)),
        capacity_(kInitialCapacity) {}
  ~PosixLineReader() override { Close(); }

  std::optional<std::string_view> NextLine() override {
    // Most lines end in the buffer, before its last byte, with CR LF or LF.
    const char* line = buffer_.get() + pos_;
    const char* stop = FindAnyOf(line, buffer_.get() + end_, '\n', '\r', kCtrlZ);
    const auto at = static_cast<std::size_t>(stop - line);
    if (at + 1 < end_ - pos_ && at <= kMaxLineLength) {
      if (*stop == '\n') return Take(at, 1);
      if (*stop == '\r') return Take(at, stop[1] == '\n' ? 2 : 1);
    }
    return NextLineFrom(at);
  }

  // The lines that end in the next few kilobytes of the buffer, found in
  // one sweep, sixty-four bytes at a time; else the next line as NextLine
  // finds it.
  LinesAtHand NextLines() override {
    std::size_t count = 0;
    const char* const begin = buffer_.get();
    const char* const end = begin + end_;
    const char* const sweep_end = begin + std::min(end_, pos_ + kSweep);
    const char* const first = begin + pos_;
    const char* line = first;  // where the next line begins
    const char* block = first;
    while (true) {
      SweepCommonBlocks<vectors::DefaultPath>(block, line, sweep_end, end, [&](std::string_view found) {
        if (count == lines_.size()) lines_.resize(std::max<std::size_t>(128, 2 * lines_.size()));
        lines_[count++] = found;
      });
      if (block >= sweep_end || end - block < 64) break;
      // A block ends 64 lines at most, each of them ends in it.
      if (count + 64 > lines_.size()) lines_.resize(std::max<std::size_t>(128, 2 * lines_.size()));
      if (!SweepMixedBlock(block, end, line, count)) break;
      block += 64;
    }
    pos_ = static_cast<std::size_t>(line - begin);
    if (count == 0) {
      const auto next = NextLineFrom(0);
      if (!next) return {};
      if (lines_.empty()) lines_.resize(1);
      lines_[count++] = *next;
      return {{lines_.data(), 1}, *next};
    }
    const std::string_view& last = lines_[count - 1];
    return {{lines_.data(), count},
            std::string_view(first, static_cast<std::size_t>(last.data() + last.size() - first))};
  }

  // What is left of the buffer, read on first when that is less than a
  // block, so that a caller sweeping it meets the reads' ends seldom.
  std::string_view TextAtHand() override {
    if (end_ - pos_ < 64 && !at_end_) Fill();
    return {buffer_.get() + pos_, end_ - pos_};
  }
  void Skip(std::size_t bytes) override { pos_ += std::min(bytes, end_ - pos_); }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
  }

 private:
  // The lines that end in a block of sixty-four bytes that holds a lone CR,
  // a CR at its end or a Ctrl-Z, one line end at a time. False where the
  // sweep must stop and leave the rest to NextLine: at a Ctrl-Z, or at a
  // line end on the last byte read (a CR whose LF may come with the next
  // read).
  bool SweepMixedBlock(const char* block, const char* end, const char*& line, std::size_t& count) {
    std::uint64_t ends = MaskOfAnyOf64(block, '\n', '\r', kCtrlZ);
    if (line > block) ends &= ~std::uint64_t{1};
    while (ends != 0) {
      const int at = std::countr_zero(ends);
      const char* stop = block + at;
      if (*stop == kCtrlZ || stop + 1 == end) return false;
      const int terminator = *stop == '\r' && stop[1] == '\n' ? 2 : 1;
      lines_[count++] = std::string_view(line, static_cast<std::size_t>(stop - line));
      line = stop + terminator;
      ends = at + terminator < 64 ? ends & (~std::uint64_t{0} << (at + terminator)) : 0;
    }
    return true;
  }

  // The next line, whose first looked bytes hold no line end: one that
  // reaches the end of what has been read, holds a Ctrl-Z or is too long.
  [[gnu::noinline]] std::optional<std::string_view> NextLineFrom(std::size_t looked) {
    while (true) {
      const char* line = buffer_.get() + pos_;
      const std::size_t available = end_ - pos_;
      const auto at = static_cast<std::size_t>(FindAnyOf(line + looked, line + available, '\n', '\r', kCtrlZ) - line);
      if (at > kMaxLineLength) {
        throw Failure(failure_number::kOutOfStringSpace, "line longer than 16 MiB", {"read", name_});
      }
      if (at == available) {
        looked = at;
        if (!Fill()) return Finish(at);  // the last line has no line end
        continue;
      }
      if (line[at] == '\n') return Take(at, 1);
      if (line[at] == '\r') {
        // CR LF, or a CR alone; its LF may come with the next read.
        if (at + 1 == available && !Fill()) return Take(at, 1);
        return Take(at, buffer_[pos_ + at + 1] == '\n' ? 2 : 1);
      }
      // A run of Ctrl-Z that reaches the end of the file is the DOS
      // end-of-file mark; anywhere else it is text.
      std::size_t run_end = at;
      while (true) {
        while (pos_ + run_end < end_ && buffer_[pos_ + run_end] == kCtrlZ) ++run_end;
        if (pos_ + run_end < end_) break;
        if (!Fill()) return Finish(at);
      }
      looked = run_end;
    }
  }

  // Each read asks for this much, and the buffer holds that much beside
  // the line begun before it (which is rarely longer than a few hundred
  // bytes); it grows only for a longer line.
  static constexpr std::size_t kInitialCapacity = kBufferSize + 4096;
  // NextLines looks this far into the buffer at a time, so that it hands
  // over a few hundred lines of a common capture, and at most this many
  // (each line has its line end at least).
  static constexpr std::size_t kSweep = 4096;
  static_assert(kSweep < kMaxLineLength, "a swept line is never too long");

  // The line of length bytes, then its line end of terminator bytes.
  std::string_view Take(std::size_t length, std::size_t terminator) {
    const std::string_view line(buffer_.get() + pos_, length);
    pos_ += length + terminator;
    return line;
  }

  // At the end of the file: the line of length bytes unless it is empty;
  // whatever follows it (a Ctrl-Z mark) is not text.
  std::optional<std::string_view> Finish(std::size_t length) {
    const std::string_view line(buffer_.get() + pos_, length);
    pos_ = end_;
    if (length == 0) return std::nullopt;
    return line;
  }

  // Reads the next piece of the file after what the buffer holds; false at
  // the end of the file. The line begun so far moves to the front first,
  // so that it stays in one piece.
  bool Fill() {
    if (fd_ < 0 || at_end_) return false;
    const std::size_t kept = end_ - pos_;
    if (pos_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
      pos_ = 0;
      end_ = kept;
    }
    if (capacity_ - end_ < kBufferSize) {
      const std::size_t capacity = std::max(2 * capacity_, end_ + kBufferSize);
      auto larger = std::make_unique_for_overwrite<char[]>(capacity);
      std::memcpy(larger.get(), buffer_.get(), end_);
      buffer_ = std::move(larger);
      capacity_ = capacity;
    }
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.get() + end_, kBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n < 0) ThrowErrnoFailure(errno, "read", name_);
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
  }

  int fd_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t pos_ = 0;  // where the next line begins
  std::size_t end_ = 0;  // the end of what has been read
  bool at_end_ = false;
  std::vector<std::string_view> lines_;  // room for what NextLines hands over
};

// A write that stored part of its bytes and then failed (a disk that
// fills up in the middle of a line) leaves the file as it was before them:
// the part is cut off again, which needs no space. Only a failure comes
// here, so a write that goes through costs no extra call.
void TakeBack(int fd, std::size_t stored) {
  if (stored == 0) return;
  // Appending or writing from the start, the offset stands right after the
  // stored part. A device or a FIFO cannot be cut and is left alone.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end >= static_cast<off_t>(stored)) (void)::ftruncate(fd, end - static_cast<off_t>(stored));
}

// Stores all of bytes, in as many calls of write as it takes. Callers hand
// over whole lines, so a failure, which takes back what part of them was
// stored, leaves whole lines.
void WriteAll(int fd, std::string_view bytes, const WriteCall& write, std::string_view name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      TakeBack(fd, done);
      ThrowErrnoFailure(error, "write", name);
    }
    done += static_cast<std::size_t>(n);
  }
}

void CloseWritten(int fd, std::string_view name) {
  if (::close(fd) != 0 && errno != EINTR) ThrowErrnoFailure(errno, "close", name);
}

class PosixFileWriter final : public FileWriter {
 public:
  PosixFileWriter(int fd, std::string name, const WriteCall& write) : fd_(fd), name_(std::move(name)), write_(write) {}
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
    CloseWritten(fd, name_);
  }

 private:
  // pending_ always ends where one of the caller's writes ended.
  void Flush() {
    try {
      WriteAll(fd_, pending_, write_, name_);
    } catch (...) {
      pending_.clear();
      throw;
    }
    pending_.clear();
  }

  int fd_;
  std::string name_;
  const WriteCall& write_;
  std::string pending_;
};

// The lock is an advisory flock on the directory itself, opened for
// reading (no lock file to leave behind, and a read-only directory locks as
// well), and one on a file of the directory, opened for reading and never
// read: a process that may not open the directory (mode 0333) still meets
// the others at the file. Closing the descriptors releases the locks, also
// when the process dies.
class PosixDirectoryLock final : public DirectoryLock {
 public:
  ~PosixDirectoryLock() override {
    for (const int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  }
  std::string WhyUnguarded() const override { return why_unguarded; }

  std::array<int, 2> fds{-1, -1};  // the directory's, the file's
  std::string why_unguarded;
};

constexpr auto kLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockPoll = std::chrono::milliseconds(10);
// The tries are counted as well as the time: under a frozen clock (a test
// run under faketime) the deadline would never come.
constexpr int kLockTries = kLockWait / kLockPoll;

enum class LockOutcome { kTaken, kHeld, kNotLockable };

// An exclusive lock on fd, tried again every few milliseconds while another
// process holds it, until the deadline or the last try; error is the errno
// of a lock that cannot be taken at all (ENOLCK, EOPNOTSUPP ...).
LockOutcome TakeLock(const LockCall& lock, int fd, std::chrono::steady_clock::time_point deadline, int& tries,
                     int& error) {
  for (; lock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      error = errno;
      return LockOutcome::kNotLockable;
    }
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero() || tries >= kLockTries) return LockOutcome::kHeld;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kLockPoll));
  }
  return LockOutcome::kTaken;
}

}  // namespace

// Opens name as a DOS name (above). O_NONBLOCK keeps a FIFO or a device
// from stalling the open. It stays set: it has no effect on a regular
// file, and a conversion opens files for every line it writes, so a
// system call saved here is saved thousands of times. Only a writer to a
// device clears it. A file opened that the listing lacks is entered.
int PosixFileSystem::OpenDosName(std::string_view name, int flags, bool* created) {
  if (name.empty()) {
    errno = EINVAL;
    return -1;
  }
  const int base = flags | O_NONBLOCK | O_CLOEXEC;
  // The file opened last, listed as spelled, once more.
  if (listed_) {
    if (const char* path = listed_->AsLastFound(name)) return ::open(path, base, 0666);
  }
  DirectoryEntries* const entries = ListedFor(name);
  bool listed = false;
  const int fd = ByDosName(name, entries, path_, listed, [&](const std::string& path, bool last) {
    if (!last) return ::open(path.c_str(), base & ~O_CREAT, 0666);
    // A name the listing lacks is most often a file still to be made, and
    // one made here is a regular file: the caller need not look.
    if (created && entries && !listed && (base & O_CREAT)) {
      const int made = ::open(path.c_str(), base | O_EXCL, 0666);
      if (made >= 0 || errno != EEXIST) {
        *created = made >= 0;
        return made;
      }
    }
    return ::open(path.c_str(), base, 0666);
  });
  if (fd >= 0 && entries && !listed) entries->Add(path_);
  return fd;
}

DirectoryEntries* PosixFileSystem::ListedFor(std::string_view name) {
  if (!listed_ || name.find('/') != std::string_view::npos) return nullptr;
  return &*listed_;
}

PosixFileSystem::PosixFileSystem()
    : PosixFileSystem([](int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }) {}

PosixFileSystem::PosixFileSystem(WriteCall write)
    : PosixFileSystem(std::move(write), [](int fd, int operation) { return ::flock(fd, operation); }) {}

PosixFileSystem::PosixFileSystem(WriteCall write, LockCall lock) : write_(std::move(write)), lock_(std::move(lock)) {}

std::unique_ptr<FileWriter> PosixFileSystem::OpenWriter(std::string_view name, int mode_flags) {
  bool created = false;
  const int fd = OpenDosName(name, O_WRONLY | O_CREAT | mode_flags, &created);
  if (fd < 0) ThrowErrnoFailure(errno, "open", name);
  if (created) return std::make_unique<PosixFileWriter>(fd, std::string(name), write_);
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

std::unique_ptr<FileWriter> PosixFileSystem::OpenForWriting(std::string_view name) { return OpenWriter(name, O_TRUNC); }

std::unique_ptr<FileWriter> PosixFileSystem::OpenForAppending(std::string_view name) {
  return OpenWriter(name, O_APPEND);
}

// The writer's open, write and close, without the writer: a conversion
// appends every line of its report this way, thousands of times, and
// nothing here allocates once the line buffer has grown to the longest
// line.
void PosixFileSystem::AppendLine(std::string_view name, std::string_view text) {
  const int fd = OpenDosName(name, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) ThrowErrnoFailure(errno, "open", name);
  line_.assign(text).append(kCrLf);
  try {
    WriteAll(fd, line_, write_, name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  CloseWritten(fd, name);
}

void PosixFileSystem::Delete(std::string_view name) {
  DirectoryEntries* const entries = ListedFor(name);
  bool listed = false;
  const auto unlink = [](const std::string& path, bool) { return ::unlink(path.c_str()); };
  if (ByDosName(name, entries, path_, listed, unlink) != 0) ThrowErrnoFailure(errno, "delete", name);
  if (entries) entries->Remove(path_);
}

bool PosixFileSystem::IsLink(std::string_view name) {
  struct stat info {};
  bool listed = false;
  if (ByDosName(name, ListedFor(name), path_, listed,
                [&](const std::string& path, bool) { return ::lstat(path.c_str(), &info); }) != 0) {
    return false;
  }
  return S_ISLNK(info.st_mode);
}

std::unique_ptr<DirectoryLock> PosixFileSystem::LockWorkingDirectory(std::string_view file_in_it) {
  auto lock = std::make_unique<PosixDirectoryLock>();
  std::array<std::string, 2> why_not;  // the directory's, the file's
  lock->fds[0] = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock->fds[0] < 0) why_not[0] = std::strerror(errno);
  lock->fds[1] = OpenDosName(file_in_it, O_RDONLY);
  if (lock->fds[1] < 0) why_not[1] = std::strerror(errno);
  struct stat info {};
  if (lock->fds[1] >= 0 && (fstat(lock->fds[1], &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(lock->fds[1]);  // a FIFO or a device is no file to lock
    lock->fds[1] = -1;
    why_not[1] = "no regular file";
  }

  // The directory first, then the file, in every process: one that holds
  // the directory never waits for a process that waits for it.
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  int tries = 0;
  bool guarded = false;
  for (std::size_t i = 0; i < lock->fds.size(); ++i) {
    if (lock->fds[i] < 0) continue;
    int error = 0;
    switch (TakeLock(lock_, lock->fds[i], deadline, tries, error)) {
      case LockOutcome::kTaken: guarded = true; break;
      case LockOutcome::kHeld: return nullptr;
      case LockOutcome::kNotLockable: why_not[i] = std::strerror(error); break;
    }
  }
  // A directory that cannot be opened and a file system without locks:
  // the conversion runs unguarded, as it always did, but says so.
  if (!guarded) {
    lock->why_unguarded =
        "no lock on the directory (" + why_not[0] + ") nor on " + std::string(file_in_it) + " (" + why_not[1] + ")";
  }
  return lock;
}

namespace {

// Ends the listing it was handed out for.
class PosixDirectoryListing final : public DirectoryListing {
 public:
  explicit PosixDirectoryListing(std::optional<DirectoryEntries>& held) : held_(held) {}
  ~PosixDirectoryListing() override { held_.reset(); }

 private:
  std::optional<DirectoryEntries>& held_;
};

}  // namespace

std::unique_ptr<DirectoryListing> PosixFileSystem::ListWorkingDirectoryOnce() {
  if (listed_) return std::make_unique<DirectoryListing>();
  listed_ = DirectoryEntries::ListWorkingDirectory();
  // A directory that cannot be listed is searched name by name, as always.
  if (!listed_) return std::make_unique<DirectoryListing>();
  return std::make_unique<PosixDirectoryListing>(listed_);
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
