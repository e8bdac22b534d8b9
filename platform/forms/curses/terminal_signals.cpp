#include "platform/forms/curses/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace xav::forms {
namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Shared with the handlers, so plain globals of async-signal-safe types.
volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_waiting = 0;
bool g_installed = false;
int g_tty_fd = -1;
bool g_have_modes = false;
termios g_modes{};
int g_out_fd = -1;
char g_reset[512];
volatile std::size_t g_reset_length = 0;
struct sigaction g_previous_stop[kStopSignals.size()];
struct sigaction g_previous_crash[kCrashSignals.size()];
bool g_crashes_caught = false;

void RestoreTerminalNow() {
  if (g_have_modes) tcsetattr(g_tty_fd, TCSANOW, &g_modes);
  if (g_out_fd >= 0 && g_reset_length > 0) {
    const ssize_t written = write(g_out_fd, g_reset, g_reset_length);
    static_cast<void>(written);  // nothing more can be done about a closed terminal
  }
}

void EndBySignal(int signal_number) {
  RestoreTerminalNow();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);  // delivered when this handler returns
}

extern "C" void OnStopSignal(int signal_number) {
  if (g_waiting != 0 && g_stop_signal == 0) {
    g_stop_signal = signal_number;  // the blocked read returns, and the loop ends
    return;
  }
  EndBySignal(signal_number);
}

extern "C" void OnCrashSignal(int signal_number) { EndBySignal(signal_number); }

void Install(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the read that waits for a key must be interrupted
  sigaction(signal_number, &action, previous);
}

}  // namespace

TerminalSignals::TerminalSignals(int tty_fd, int out_fd, bool catch_crashes) {
  if (g_installed) throw std::logic_error("only one terminal session at a time");
  g_installed = true;
  g_stop_signal = 0;
  g_waiting = 0;
  g_reset_length = 0;
  g_tty_fd = tty_fd;
  g_have_modes = tty_fd >= 0 && tcgetattr(tty_fd, &g_modes) == 0;
  g_out_fd = out_fd;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) Install(kStopSignals[i], OnStopSignal, &g_previous_stop[i]);
  g_crashes_caught = catch_crashes;
  if (catch_crashes) {
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
      Install(kCrashSignals[i], OnCrashSignal, &g_previous_crash[i]);
    }
  }
}

TerminalSignals::~TerminalSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &g_previous_stop[i], nullptr);
  if (g_crashes_caught) {
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &g_previous_crash[i], nullptr);
  }
  g_reset_length = 0;
  g_out_fd = -1;
  g_have_modes = false;
  g_installed = false;
}

void TerminalSignals::SetResetSequence(const std::string& reset) {
  g_reset_length = 0;
  const std::size_t length = std::min(reset.size(), sizeof g_reset);
  std::memcpy(g_reset, reset.data(), length);
  g_reset_length = length;
}

TerminalSignals::WaitingForInput::WaitingForInput() { g_waiting = 1; }
TerminalSignals::WaitingForInput::~WaitingForInput() { g_waiting = 0; }

int TerminalSignals::stop_signal() { return g_stop_signal; }

}  // namespace xav::forms
