// xavcis-floor JOURNAL [--load-only|--summary|--walk-lines]: performs the file operations noted
// in a journal (see file_journal.h) and nothing else: each request with
// the fewest system calls that do it, every file opened, written in one
// call and closed, as the conversion must, and the directory's lock taken
// as the converter takes it (open, flock, close). Run it in a directory prepared
// like the converter's. The records are read from the mapped journal as
// the replay goes; with --load-only the journal is read the same way but
// nothing is done, which shows what reading it costs the replay; with
// --summary it says what the replay would do. With --walk-lines the replay
// also walks every line of what it reads, the least a program that looks
// at each line can do: it finds each line end (LF, a CR before it taken
// off), sixty-four bytes at a time, and looks at each line's second
// character. A line split by a read is carried to the front of the buffer,
// as the converter does.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/file_journal.h"
#include "text/byte_search.h"

namespace {

using xav::bench::FileRequest;
using xav::bench::JournalRecord;

[[noreturn]] void Fail(const char* what, std::string_view name) {
  std::fprintf(stderr, "xavcis-floor: %s %.*s: %s\n", what, static_cast<int>(name.size()), name.data(),
               std::strerror(errno));
  std::exit(1);
}

// The journal, mapped: the replay reads each record where it lies.
std::string_view MapWholeFile(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) Fail("open", path);
  struct stat info {};
  if (fstat(fd, &info) != 0) Fail("stat", path);
  if (info.st_size == 0) return {};
  const auto size = static_cast<std::size_t>(info.st_size);
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (data == MAP_FAILED) Fail("map", path);
  close(fd);
  return {static_cast<const char*>(data), size};
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) Fail("write", name);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

struct Step {
  FileRequest request;
  const char* name;  // NUL-terminated
  std::string_view bytes;
  std::uint64_t bytes_read;
  bool read_to_end;
};

// The NUL-terminated copy of each name, made when it is first met; a
// request is most often for the same file as the one before.
class Names {
 public:
  const char* Of(std::string_view name) {
    if (last_ && name == *last_) return last_->c_str();
    last_ = &copies_.try_emplace(name, name).first->second;  // node-based: it stays put
    return last_->c_str();
  }
  std::size_t size() const { return copies_.size(); }

 private:
  std::unordered_map<std::string_view, std::string> copies_;
  const std::string* last_ = nullptr;
};

bool walk_lines = false;
// What the walk found, printed at the end so that no step of it can be
// left out: the lines, and those with a space for their second character.
std::uint64_t lines_walked = 0;
std::uint64_t blank_seconds = 0;

// Reads a file to its end in blocks of the converter's size, walking its lines.
void ReadWalkingLines(int fd) {
  constexpr std::size_t kRead = 64 * 1024;
  static std::vector<char> buffer(kRead + 4096);
  std::size_t kept = 0;  // the line begun in the read before
  ssize_t n;
  while ((n = read(fd, buffer.data() + kept, kRead)) > 0) {
    const char* const begin = buffer.data();
    const std::size_t end = kept + static_cast<std::size_t>(n);
    const char* line = begin;
    for (std::size_t block = 0; block + 64 <= end; block += 64) {
      const xav::Masks64 masks = xav::MasksOf64(begin + block, '\n', '\r', '\x1a');
      const std::uint64_t cr_before = masks.b << 1;
      for (std::uint64_t lf = masks.a; lf != 0; lf &= lf - 1) {
        const int at = std::countr_zero(lf);
        const char* stop = begin + block + at;
        const std::string_view text(line, static_cast<std::size_t>(stop - line) - ((cr_before >> at) & 1));
        ++lines_walked;
        blank_seconds += text.size() >= 2 && text[1] == ' ';
        line = stop + 1;
      }
    }
    kept = static_cast<std::size_t>(begin + end - line);
    if (kept > 4096) kept = 0;  // a line longer than the room is not walked
    std::memmove(buffer.data(), begin + end - kept, kept);
  }
}

// The locks of the directory and of the file named in it, taken as the
// converter takes them and held to the end of the replay.
int lock_fds[2] = {-1, -1};

void Replay(const Step& step) {
  switch (step.request) {
    case FileRequest::kLock: {
      lock_fds[0] = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock_fds[0] < 0 || flock(lock_fds[0], LOCK_EX | LOCK_NB) != 0) Fail("lock", ".");
      lock_fds[1] = open(step.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      struct stat info {};
      if (lock_fds[1] < 0 || fstat(lock_fds[1], &info) != 0 || flock(lock_fds[1], LOCK_EX | LOCK_NB) != 0) {
        Fail("lock", step.name);
      }
      return;
    }
    case FileRequest::kExists: {
      const int fd = open(step.name, O_RDONLY);
      if (fd >= 0) close(fd);
      return;
    }
    case FileRequest::kRead: {
      // In blocks of the converter's size, as far as it read.
      const int fd = open(step.name, O_RDONLY);
      if (fd < 0) Fail("open", step.name);
      if (walk_lines && step.read_to_end) {
        ReadWalkingLines(fd);
        close(fd);
        return;
      }
      static char buffer[64 * 1024];
      std::uint64_t done = 0;
      ssize_t n;
      while ((step.read_to_end || done < step.bytes_read) && (n = read(fd, buffer, sizeof buffer)) > 0) {
        done += static_cast<std::uint64_t>(n);
      }
      close(fd);
      return;
    }
    case FileRequest::kWrite:
    case FileRequest::kAppend: {
      const int mode = step.request == FileRequest::kWrite ? O_TRUNC : O_APPEND;
      const int fd = open(step.name, O_WRONLY | O_CREAT | mode, 0666);
      if (fd < 0) Fail("open", step.name);
      WriteAll(fd, step.bytes, step.name);
      if (close(fd) != 0) Fail("close", step.name);
      return;
    }
    case FileRequest::kDelete:
      if (unlink(step.name) != 0) Fail("delete", step.name);
      return;
    case FileRequest::kList: {
      DIR* dir = opendir(".");
      if (!dir) Fail("list", ".");
      while (readdir(dir) != nullptr) {
      }
      closedir(dir);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && mode != "--load-only" && mode != "--summary" && mode != "--walk-lines")) {
    std::fprintf(stderr, "usage: xavcis-floor JOURNAL [--load-only|--summary|--walk-lines]\n");
    return 2;
  }
  walk_lines = mode == "--walk-lines";
  xav::bench::JournalCursor journal(MapWholeFile(argv[1]));
  Names names;
  std::size_t counts[7] = {};
  std::uint64_t written = 0;
  try {
    JournalRecord record;
    while (journal.Next(record)) {
      const Step step{record.request, names.Of(record.name), record.bytes, record.bytes_read, record.read_to_end};
      if (mode.empty() || walk_lines) {
        Replay(step);
      } else if (mode == "--summary") {
        ++counts[std::string_view("ERWADLK").find(static_cast<char>(step.request))];
        written += step.bytes.size();
      }
    }
  } catch (const std::exception& caught) {
    std::fprintf(stderr, "xavcis-floor: %s\n", caught.what());
    return 1;
  }
  if (mode == "--summary") {
    std::printf(
        "files %zu, exists %zu, reads %zu, writes %zu, appends %zu, deletes %zu, listings %zu, "
        "locks %zu, bytes written %llu\n",
        names.size(), counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6],
        static_cast<unsigned long long>(written));
  }
  for (const int fd : lock_fds) {
    if (fd >= 0) close(fd);
  }
  if (walk_lines) {
    std::printf("lines %llu, with a blank second character %llu\n", static_cast<unsigned long long>(lines_walked),
                static_cast<unsigned long long>(blank_seconds));
  }
  return 0;
}
