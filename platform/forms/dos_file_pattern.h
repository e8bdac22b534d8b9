#pragma once
// File name patterns as DOS matches them. A name and a pattern each split
// at their last "." into a name part and an extension; the parts are
// matched separately, letters a to z without regard to case. "?" matches
// any one character or none at the end of a part; "*" matches the rest of
// its part, whatever follows it there. So "*.*" matches every name, dotted
// or not, and "*.DAT" none that ends in ".DATA".
#include <string_view>

namespace xav::forms {

bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// Patterns separated by ";"; an empty one matches nothing.
bool MatchesAnyDosPattern(std::string_view patterns, std::string_view name);

}  // namespace xav::forms
