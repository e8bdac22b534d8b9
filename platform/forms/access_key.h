#pragma once
// Captions with an access key: "&" marks the next character as the key and
// is not shown; "&&" shows one "&".
#include <optional>
#include <string>
#include <string_view>

namespace xav::forms {

struct AccessCaption {
  std::string shown;
  std::optional<std::size_t> key_index;  // position of the key in shown
};

AccessCaption ParseAccessCaption(std::string_view caption);

// The key of a caption, folded to lower case for comparing.
std::optional<char> AccessKeyOf(const AccessCaption& caption);

// Letters compare without regard to case, like the keyboard's Shift.
bool SameAccessKey(char a, char b);

}  // namespace xav::forms
