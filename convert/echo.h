#pragma once
// The echo of a conversion's progress in Text1, kept short: beyond 4096
// characters the text box is cut back to its last 2048, so that echoing
// thousands of lines stays cheap.
#include <cstddef>
#include <string_view>

#include "convert/conversion_view.h"

namespace xav {

inline constexpr std::size_t kEchoLimit = 4096;  // beyond it Text1 keeps ...
inline constexpr std::size_t kEchoKeep = 2048;   // ... its last 2048 characters

// Adds text at the end of Text1, cutting Text1 back when it grows long.
void AppendEcho(ConversionView& view, std::string_view text);

}  // namespace xav
