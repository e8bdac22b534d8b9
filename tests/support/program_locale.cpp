/*
 * Makes the same locale change in two forms, as shell commands and as a list of environment
 * entries.
 */
#include "tests/support/program_locale.h"

extern char** environ;

namespace xav::test {

std::string ShellInLocale(std::string_view locale) {
  return "export LC_ALL=" + std::string(locale) + "; unset LANGUAGE; ";
}

std::vector<std::string> EnvironmentInLocale(std::string_view locale) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    // Dropped so that the LC_ALL added below is the sole one; LANG may stay, since LC_ALL
    // overrides it.
    if (variable.starts_with("LC_ALL=") || variable.starts_with("LANGUAGE=")) continue;
    environment.emplace_back(variable);
  }
  environment.push_back("LC_ALL=" + std::string(locale));
  return environment;
}

}  // namespace xav::test
