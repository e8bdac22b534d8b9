#pragma once
// The standard streams of a program without a window: whether one is a
// terminal, whether the locale speaks UTF-8, and writing to them so that
// a failure is seen.
#include <string_view>

namespace xav {

bool IsTerminal(int fd);

// Whether the character set of the locale (as setlocale left it) is UTF-8.
bool LocaleIsUtf8();

// Writes all of bytes to the descriptor. Returns 0, or the errno of the
// write that failed.
int WriteAll(int fd, std::string_view bytes);

}  // namespace xav
