#pragma once
// The first look of the pre-decoder at a capture line: is it the service's
// answer for a station without winds, or chatter (menus, prompts, log-on
// and modem messages), or a line for the report rules? The line is looked
// at once, and only where a chatter word can begin: a capture can hold
// gigabytes of menus.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "text/byte_search.h"

namespace xav {

enum class CaptureLineKind {
  kIdentifierMessage,  // holds "% Identifier" anywhere, whatever else it holds
  kChatter,            // a chatter word anywhere, or a space for its second character
  kOther,
};

namespace chatter_detail {

inline constexpr std::string_view kIdentifierMessage = "% Identifier";
// A line that holds any of them is the service's, not a report. (The title
// of the weather menu is tested after the second character, but a line
// dropped by either test is dropped alike.)
inline constexpr std::array<std::string_view, 10> kWords{
    "ID:", "choice", "CompuServe", "One moment", "Host", "Off", "Connect", "NO CARRIER", "\x04", "AVIATION WEATHER"};

// For each byte, the chatter words that begin with it, one bit per word.
inline constexpr std::array<std::uint16_t, 256> kBeginningWith = [] {
  static_assert(kWords.size() <= 16, "one bit per word");
  std::array<std::uint16_t, 256> bits{};
  for (std::size_t w = 0; w < kWords.size(); ++w) {
    bits[static_cast<unsigned char>(kWords[w].front())] |= static_cast<std::uint16_t>(1u << w);
  }
  return bits;
}();

// Whether text begins with one of the words whose bits are set; each word
// is compared as the constant it is.
template <std::size_t... W>
constexpr bool BeginsWithWord(std::string_view text, unsigned words, std::index_sequence<W...>) {
  return (((words & (1u << W)) != 0 && text.starts_with(kWords[W])) || ...);
}

inline bool HoldsChatterWord(std::string_view line) {
  const char* const end = line.data() + line.size();
  for (const char* p = line.data(); p != end; ++p) {
    const unsigned words = kBeginningWith[static_cast<unsigned char>(*p)];
    if (words != 0 && BeginsWithWord(std::string_view(p, static_cast<std::size_t>(end - p)), words,
                                     std::make_index_sequence<kWords.size()>{})) {
      return true;
    }
  }
  return false;
}

}  // namespace chatter_detail

// Whether a line of the text can be the identifier message: not when the
// text holds no "%". Lines read together are looked at together this way,
// in one quick search of the bytes they lie in.
inline bool MayHoldIdentifierMessage(std::string_view text) {
  return text.find(chatter_detail::kIdentifierMessage.front()) != std::string_view::npos;
}

// Whether the line holds the identifier message, whatever else it holds.
inline bool HoldsIdentifierMessage(std::string_view line) {
  return line.find(chatter_detail::kIdentifierMessage) != std::string_view::npos;
}

// may_hold_identifier false tells that the line holds no "%" (see above).
// Path chooses the search for it (text/byte_search.h); every path gives the
// same answer. (The words are looked for byte by byte: looking for their
// first bytes sixteen at a time was measured slower on menu lines, whose
// words come early.)
template <class Path = vectors::DefaultPath>
inline CaptureLineKind ClassifyCaptureLine(std::string_view line, bool may_hold_identifier = true) {
  using namespace chatter_detail;
  // Its rule comes first.
  if (may_hold_identifier && Path::HoldsByte(line, kIdentifierMessage.front()) &&
      line.find(kIdentifierMessage) != std::string_view::npos) {
    return CaptureLineKind::kIdentifierMessage;
  }
  // Menus and indented continuations have a space for their second character.
  if (line.size() >= 2 && line[1] == ' ') return CaptureLineKind::kChatter;
  return HoldsChatterWord(line) ? CaptureLineKind::kChatter : CaptureLineKind::kOther;
}

}  // namespace xav
