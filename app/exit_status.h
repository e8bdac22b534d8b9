#pragma once
// What the exit status of each program of app/ says, one enumeration per
// program. The README's tables and the manual pages say the same of every
// status; tests/packaging/exit_status_tables_test.cpp holds all three equal.
#include <array>

namespace xav {

// xavcis, the window.
namespace window_exit {
enum Status : int {
  kExited = 0,      // the window was left with Exit
  kNotLoaded = 1,   // the window could not load, or --help or --version could not be answered
  kUsage = 2,       // the usage was shown (no name, or "?")
  kNoTerminal = 3,  // the terminal cannot show the window
  kSignal = 128,    // 128 + n: signal n ended it, after the terminal was put back
};
// Every status but kSignal's, in order; a new status belongs here too.
inline constexpr std::array kEveryStatus{kExited, kNotLoaded, kUsage, kNoTerminal};
}  // namespace window_exit

// xavcis-convert, the conversion without a window.
namespace convert_exit {
enum Status : int {
  kConverted = 0,       // converted, no message box shown
  kNotConverted = 1,    // the capture or XAV.CNF is missing or unreadable, or the conversion failed
  kUsage = 2,           // the usage was shown (no name, or "?")
  kLineLimit = 3,       // the conversion stopped at the line limit
  kDecoderFailure = 4,  // converted, but a decoder reported a failure
  kBusy = 5,            // another conversion held the directory: no file was touched
  kOutputFailed = 6,    // standard output could not be written
};
// Every status, in order; a new status belongs here too.
inline constexpr std::array kEveryStatus{kConverted,      kNotConverted, kUsage,       kLineLimit,
                                         kDecoderFailure, kBusy,         kOutputFailed};
}  // namespace convert_exit

}  // namespace xav
