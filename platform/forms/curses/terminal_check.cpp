#include "platform/forms/curses/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace xav::forms {
namespace {

std::string TypeNamed(const char* term) { return term != nullptr ? "TERM=" + std::string(term) : "TERM is not set"; }

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

std::optional<std::string> WhyNoWindow(int input_fd, int output_fd, const char* term) {
  if (term != nullptr && *term == '\0') term = nullptr;
  if (isatty(input_fd) == 0) return "standard input is not a terminal (" + TypeNamed(term) + ")";
  if (isatty(output_fd) == 0) return "standard output is not a terminal (" + TypeNamed(term) + ")";
  if (term == nullptr) return TypeNamed(term);
  // The entry is read and put away again: curses reads it afresh when it starts.
  int found = 0;
  if (setupterm(term, output_fd, &found) != OK) {
    if (found == -1) return "no terminfo database is found for " + TypeNamed(term);
    // Not there, or there but too generic to draw on.
    return "terminfo has no usable entry for " + TypeNamed(term);
  }
  const bool addressable = HasCapability("cup");
  del_curterm(cur_term);
  if (!addressable) return TypeNamed(term) + " has no cursor addressing";
  return std::nullopt;
}

}  // namespace xav::forms
