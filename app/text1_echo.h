#pragma once
// The echo of a conversion's progress in Text1, kept short: beyond 4096
// characters the text box is cut back to its last 2048, so that echoing
// thousands of lines stays cheap. Every view that keeps the text cuts it so
// at every echo and nowhere else, so that at a line-limit stop or after a
// failure the text box holds the same text in all of them.
#include <cstddef>

namespace xav {

inline constexpr std::size_t kEchoLimit = 4096;  // beyond it Text1 keeps ...
inline constexpr std::size_t kEchoKeep = 2048;   // ... its last 2048 characters

// How many characters, from its end, a text of size characters keeps once
// an echo has been added to it.
constexpr std::size_t KeptAfterEcho(std::size_t size) { return size > kEchoLimit ? kEchoKeep : size; }

}  // namespace xav
