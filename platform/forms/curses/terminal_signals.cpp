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
// Every other signal whose default action ends the process (KILL and STOP
// cannot be caught), the real-time ones besides: sent by someone else, or
// by a timer or a limit of the process. XFSZ and PIPE are not here: the
// window ignores them, so that a file-size limit or a closed socket is a
// write that fails.
constexpr std::array kOtherFatalSignals = {SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF,
                                           SIGTRAP, SIGSYS,  SIGIO,   SIGPWR,  SIGSTKFLT};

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
// The actions that were in place before, by signal number, for the
// signals that got a handler here.
struct sigaction g_previous[NSIG];
bool g_ours[NSIG];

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

extern "C" void OnFatalSignal(int signal_number) { EndBySignal(signal_number); }

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the read that waits for a key must be interrupted
  g_ours[signal_number] = sigaction(signal_number, &action, &g_previous[signal_number]) == 0;
}

// A signal that the program was started with ignored, or that has a handler
// of someone else's, would not have ended it: it is left as it is.
void InstallWhereDefault(int signal_number) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  Install(signal_number, OnFatalSignal);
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
  std::fill(std::begin(g_ours), std::end(g_ours), false);
  for (const int signal_number : kStopSignals) Install(signal_number, OnStopSignal);
  if (catch_crashes) {
    for (const int signal_number : kCrashSignals) Install(signal_number, OnFatalSignal);
  }
  for (const int signal_number : kOtherFatalSignals) InstallWhereDefault(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) InstallWhereDefault(signal_number);
}

TerminalSignals::~TerminalSignals() {
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (g_ours[signal_number]) sigaction(signal_number, &g_previous[signal_number], nullptr);
    g_ours[signal_number] = false;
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
