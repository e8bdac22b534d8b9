/*
 * Splits a marked caption into its visible text and the key's position in that text, then reads
 * the key back from there.
 */
#include "platform/forms/access_key.h"

#include "text/ascii_case.h"

namespace xav::forms {

AccessCaption ParseAccessCaption(std::string_view caption) {
  AccessCaption parsed;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      parsed.shown += caption[i];
      continue;
    }
    if (i + 1 >= caption.size()) break;  // a trailing "&" marks nothing
    ++i;
    // Taken before the append, so it is the key's own position: "E&xit" gives 1 in "Exit". Later
    // marks are dropped too, but the first keeps the key.
    if (caption[i] != '&' && !parsed.key_index) parsed.key_index = parsed.shown.size();
    parsed.shown += caption[i];
  }
  return parsed;
}

std::optional<char> AccessKeyOf(const AccessCaption& caption) {
  if (!caption.key_index) return std::nullopt;
  return AsciiLower(caption.shown[*caption.key_index]);
}

bool SameAccessKey(char a, char b) { return AsciiLower(a) == AsciiLower(b); }

}  // namespace xav::forms
