// One open-append-close cycle, the unit of the conversion's file work: as
// the program does it (AppendLine of the POSIX file system) and as
// bare system calls, in a scratch directory of the temporary directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/posix_file_system.h"

namespace xav::bench {
namespace {

constexpr std::string_view kLine = "25000 FT SCATTERED\r\n";
constexpr const char* kName = "1_XAV.DAT";

// The working directory is a fresh scratch directory while it lives.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "xavcis-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The file is emptied now and then so that it stays small: what is
// measured is the cycle, not a file growing without end.
constexpr long kCyclesPerFile = 4096;

void BM_AppendLine(benchmark::State& state) {
  ScratchDirectory scratch;
  PosixFileSystem files;
  long cycles = 0;
  for (auto _ : state) {
    if (++cycles % kCyclesPerFile == 0) files.OpenForWriting(kName)->Close();
    files.AppendLine(kName, kLine.substr(0, kLine.size() - 2));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BareAppendCycle(benchmark::State& state) {
  ScratchDirectory scratch;
  long cycles = 0;
  for (auto _ : state) {
    if (++cycles % kCyclesPerFile == 0) close(open(kName, O_WRONLY | O_CREAT | O_TRUNC, 0666));
    const int fd = open(kName, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0 || write(fd, kLine.data(), kLine.size()) < 0 || close(fd) != 0) {
      state.SkipWithError("append failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AppendLine);
BENCHMARK(BM_BareAppendCycle);

}  // namespace
}  // namespace xav::bench
