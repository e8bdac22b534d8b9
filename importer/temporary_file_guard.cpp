/*
 * Keeps one path for a signal handler, which removes that file and then raises the signal again
 * under its default action.
 */
#include "importer/temporary_file_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>

namespace xav::import {
namespace {

// Read by the handler: only a flag and a buffer that is complete whenever
// the flag is set.
std::array<char, PATH_MAX + 1> guarded_path{};
volatile sig_atomic_t guarding = 0;

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void RemoveAndDie(int signal_number) {
  // The signal is blocked while its handler runs, so the raise below takes effect on return.
  if (guarding) ::unlink(guarded_path.data());
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void RemoveTemporaryFileOnSignals() {
  for (const int signal_number : kSignals) {
    struct sigaction previous {};
    if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndDie;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

void GuardTemporaryFile(const char* path) {
  // The flag drops before the buffer changes, so that a signal during the copy doesn't remove a
  // half-written path.
  guarding = 0;
  std::strncpy(guarded_path.data(), path, PATH_MAX);
  guarded_path[PATH_MAX] = '\0';
  guarding = 1;
}

void ForgetTemporaryFile() { guarding = 0; }

}  // namespace xav::import
