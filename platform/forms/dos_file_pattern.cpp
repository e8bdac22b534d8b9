#include "platform/forms/dos_file_pattern.h"

#include <utility>

#include "text/ascii_case.h"

namespace xav::forms {
namespace {

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part, as DOS compares the blank-padded fields of its directory
// entries: past the end of the name every position is a blank, which only
// "?" (and "*") accept.
bool PartMatches(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == '*') return true;
    if (p == '?') continue;
    if (i >= part.size() || AsciiUpper(p) != AsciiUpper(part[i])) return false;
  }
  return i >= part.size();
}

}  // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  const auto [pattern_name, pattern_extension] = SplitExtension(pattern);
  const auto [name_part, extension] = SplitExtension(name);
  return PartMatches(pattern_name, name_part) && PartMatches(pattern_extension, extension);
}

bool MatchesAnyDosPattern(std::string_view patterns, std::string_view name) {
  while (true) {
    const auto separator = patterns.find(';');
    if (MatchesDosPattern(patterns.substr(0, separator), name)) return true;
    if (separator == std::string_view::npos) return false;
    patterns.remove_prefix(separator + 1);
  }
}

}  // namespace xav::forms
