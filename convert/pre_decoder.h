#pragma once
// Capture pre-decoding: drops the service's chatter, enters observation
// stations, stores the heading lines and rewrites winds-aloft rows as
// identifier + " FD " + row.
#include <string>

#include "convert/context.h"

namespace xav {

// Looks at one capture line (without its line end) and empties, rewrites
// or keeps it, in place.
void PreDecodeLine(ConversionContext& context, std::string& line);

// Blanks every winds entry whose station is that of the winds entry before
// it, so that of a run of one station's winds rows only the first remains.
void DropRepeatedWinds(ConversionContext& context);

// A winds-aloft row of eight groups with random winds and fixed
// temperatures, for a station the service could not give one for. The
// generator is seeded anew from the seconds since midnight at every call.
std::string MakeSubstituteWinds(Clock& clock, RandomSource& random);

}  // namespace xav
