#pragma once
// xavcis-import as a function, so that tests run it in-process: the
// arguments after the program's name, standard input, output and error.
#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/http/fetcher.h"

namespace xav::import {

// What the exit status says. The README's table and the manual page say
// the same of every status (tests/packaging/exit_status_tables_test.cpp).
namespace exit_status {
enum Status : int {
  kWritten = 0,      // every report written or replaced by a later one
  kLeftOut = 1,      // a report, row, table or product was left out
  kUsage = 2,        // bad arguments, or an input that cannot be read
  kNothing = 3,      // nothing could be written
  kUnreachable = 4,  // the weather service could not be reached or refused the request
};
// Every status, in order; a new status belongs here too.
inline constexpr std::array kEveryStatus{kWritten, kLeftOut, kUsage, kNothing, kUnreachable};
}  // namespace exit_status

// What the program reaches beyond its streams: the weather service (a
// libcurl fetcher unless a test gives another), and whether standard error
// is a terminal that shows a status line.
struct ImportWorld {
  http::Fetcher* fetcher = nullptr;
  bool status_line = false;     // standard error is a terminal: the fetch's status line
  bool input_terminal = false;  // standard input is a terminal: say how to end it
  bool glyphs = false;          // standard error is a UTF-8 terminal: controls as glyphs
  int input_descriptor = -1;    // standard input's, to read it with its errors; else the stream
};

// The exit status is one of exit_status::Status.
int RunImport(const std::vector<std::string>& arguments, std::istream& standard_input, std::ostream& standard_output,
              std::ostream& standard_error, const ImportWorld& world = {});

std::string HelpText();

}  // namespace xav::import
