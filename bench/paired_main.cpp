// xavcis-paired [--runs N] [--warmup N] [--ignore-failure] [--csv FILE]
//               [--prepare 'P'] [--dir-a DIR] [--dir-b DIR] 'A' 'B'
//
// Runs two commands in interleaved pairs and compares them: on a shared
// machine the load drifts within seconds, and runs taken in blocks (all of
// A, then all of B) carry that drift into the ratio. Each pair runs A and
// B back to back, the order turning from pair to pair, so that neither
// command always runs in the other's wake. Each command is a program and
// its arguments separated by spaces (no quoting; no shell in between; a
// program without a slash is looked for on PATH), run in the current
// directory, or the one --dir-a or --dir-b names, with standard input,
// output and error on /dev/null. The wall time of a run is taken from
// fork to the end of wait, as hyperfine -N takes it.
//
// --prepare runs P, untimed, before every run of either command (warm-ups
// too) in that command's directory: a conversion that must find the
// directory as a first conversion does has its files deleted there.
//
// Prints one line of name=value fields: the number of pairs, the median
// time of each command, the ratio of the medians and the median of the
// pairs' ratios with its quartiles; --csv writes every pair.
// A run that exits with a status other than 0 stops the measurement,
// unless --ignore-failure; a preparation that fails always stops it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::vector<std::string> words;
  std::vector<char*> argv;
  const char* directory = nullptr;  // where it runs; the current one when null
};

Command Parse(std::string_view text, const char* directory) {
  Command command;
  command.directory = directory;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) command.words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::string& word : command.words) command.argv.push_back(word.data());
  command.argv.push_back(nullptr);
  return command;
}

// Seconds from the start of the run to its end; the exit status in status.
double Run(const Command& command, int& status) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  if (command.directory) posix_spawn_file_actions_addchdir_np(&actions, command.directory);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ) != 0) {
    std::fprintf(stderr, "xavcis-paired: cannot start %s: %s\n", command.argv[0], std::strerror(errno));
    std::exit(2);
  }
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("xavcis-paired: wait");
      std::exit(2);
    }
  }
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return std::chrono::duration<double>(end - start).count();
}

// The value at fraction q of the sorted values, between neighbours.
double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: xavcis-paired [--runs N] [--warmup N] [--ignore-failure] [--csv FILE]\n"
               "                     [--prepare 'P'] [--dir-a DIR] [--dir-b DIR] 'A' 'B'\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  int warmup = 3;
  bool ignore_failure = false;
  const char* csv_name = nullptr;
  const char* prepare_text = nullptr;
  const char* dir_a = nullptr;
  const char* dir_b = nullptr;
  std::vector<std::string_view> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--runs" || arg == "--warmup" || arg == "--csv" || arg == "--prepare" || arg == "--dir-a" ||
         arg == "--dir-b") &&
        i + 1 < argc) {
      const char* value = argv[++i];
      if (arg == "--csv") {
        csv_name = value;
      } else if (arg == "--prepare") {
        prepare_text = value;
      } else if (arg == "--dir-a") {
        dir_a = value;
      } else if (arg == "--dir-b") {
        dir_b = value;
      } else {
        (arg == "--runs" ? runs : warmup) = std::atoi(value);
      }
    } else if (arg == "--ignore-failure") {
      ignore_failure = true;
    } else if (arg.starts_with("--")) {
      Usage();
    } else {
      commands.push_back(arg);
    }
  }
  if (commands.size() != 2 || runs < 1 || warmup < 0) Usage();
  const Command a = Parse(commands[0], dir_a);
  const Command b = Parse(commands[1], dir_b);
  if (a.words.empty() || b.words.empty()) Usage();
  Command prepare_a, prepare_b;
  if (prepare_text) {
    prepare_a = Parse(prepare_text, dir_a);
    prepare_b = Parse(prepare_text, dir_b);
    if (prepare_a.words.empty()) Usage();
  }

  const auto run = [&](const Command& command) {
    int status = 0;
    if (prepare_text) {
      const Command& prepare = &command == &a ? prepare_a : prepare_b;
      Run(prepare, status);
      if (status != 0) {
        std::fprintf(stderr, "xavcis-paired: the preparation %s exited with status %d\n", prepare.argv[0], status);
        std::exit(1);
      }
    }
    const double seconds = Run(command, status);
    if (status != 0 && !ignore_failure) {
      std::fprintf(stderr, "xavcis-paired: %s exited with status %d\n", command.argv[0], status);
      std::exit(1);
    }
    return seconds;
  };
  for (int i = 0; i < warmup; ++i) {
    run(a);
    run(b);
  }
  std::vector<double> times_a, times_b, ratios;
  for (int i = 0; i < runs; ++i) {
    double ta = 0, tb = 0;
    if (i % 2 == 0) {
      ta = run(a);
      tb = run(b);
    } else {
      tb = run(b);
      ta = run(a);
    }
    times_a.push_back(ta);
    times_b.push_back(tb);
    ratios.push_back(ta / tb);
  }

  if (csv_name) {
    std::FILE* csv = std::fopen(csv_name, "w");
    if (!csv) {
      std::perror(csv_name);
      return 2;
    }
    std::fprintf(csv, "pair,a_seconds,b_seconds,ratio\n");
    for (std::size_t i = 0; i < ratios.size(); ++i) {
      std::fprintf(csv, "%zu,%.6f,%.6f,%.4f\n", i + 1, times_a[i], times_b[i], ratios[i]);
    }
    std::fclose(csv);
  }
  const double median_a = Quantile(times_a, 0.5);
  const double median_b = Quantile(times_b, 0.5);
  std::printf(
      "pairs=%d a_median_ms=%.3f b_median_ms=%.3f ratio_of_medians=%.3f "
      "median_pair_ratio=%.3f pair_ratio_q1=%.3f pair_ratio_q3=%.3f\n",
      runs, median_a * 1e3, median_b * 1e3, median_a / median_b, Quantile(ratios, 0.5), Quantile(ratios, 0.25),
      Quantile(ratios, 0.75));
  return 0;
}
