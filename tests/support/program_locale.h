#pragma once
// The locale of every program a test starts, unless the test names another.
// A program's output depends on it (the window's glyphs, xavcis-convert's
// terminal text), and the environment of make check may hold none at all
// (env -i, a fresh machine without LANG), so tests never inherit it: they
// run their programs in the UTF-8 locale that every Debian 12 system has,
// and a test of another locale names that one.
#include <string>
#include <string_view>
#include <vector>

namespace xav::test {

inline constexpr std::string_view kProgramLocale = "C.UTF-8";

// Shell commands that put every program the shell starts after them in
// locale (LANGUAGE cleared, so that messages follow the locale too). A
// program's own "LC_ALL=..." in front of it still wins.
std::string ShellInLocale(std::string_view locale = kProgramLocale);

// This process's environment with the same change, for a program started
// by exec or posix_spawn.
std::vector<std::string> EnvironmentInLocale(std::string_view locale = kProgramLocale);

}  // namespace xav::test
