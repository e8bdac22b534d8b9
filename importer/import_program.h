#pragma once
// xavcis-import as a function, so that tests run it in-process: the
// arguments after the program's name, standard input, output and error.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace xav::import {

namespace exit_status {
inline constexpr int kWritten = 0;     // every report written or replaced by a later one
inline constexpr int kLeftOut = 1;     // a report could not be translated or had no room
inline constexpr int kUsage = 2;       // bad arguments, or an input that cannot be read
inline constexpr int kNothing = 3;     // nothing could be written
}  // namespace exit_status

int RunImport(const std::vector<std::string>& arguments, std::istream& standard_input,
              std::ostream& standard_output, std::ostream& standard_error);

std::string HelpText();

}  // namespace xav::import
