#pragma once
// A child process whose peak memory is measured: a program of the build run
// in the current directory, or a function run in a forked copy of the test.
#include <functional>
#include <string>
#include <vector>

namespace xav::test {

struct ChildRun {
  int exit_status = -1;  // -1 when the child did not exit normally
  long max_rss_kib = 0;  // peak resident memory of the child
  std::string err;       // its standard error (programs only)
};

// argv[0] is the program's path; standard input is /dev/null, standard
// output is dropped; it runs in the tests' locale (program_locale.h).
ChildRun RunMeasured(const std::vector<std::string>& argv);

// Runs body in a forked child, which exits with body's result.
ChildRun ForkMeasured(const std::function<int()>& body);

}  // namespace xav::test
