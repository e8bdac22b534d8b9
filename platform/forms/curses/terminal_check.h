#pragma once
// Whether the forms can drive the program's terminal at all, asked before
// curses starts: curses itself would draw into a file or a pipe, give up
// with an exception on a terminal type that terminfo does not know, and
// draw nothing useful where the cursor cannot be moved.
#include <optional>
#include <string>

namespace xav::forms {

// Why the window cannot be shown with input_fd and output_fd as its
// terminal of type term (the value of TERM, or null when it is not set),
// naming the terminal type; nothing when it can.
std::optional<std::string> WhyNoWindow(int input_fd, int output_fd, const char* term);

}  // namespace xav::forms
