#pragma once
// The last pass, step 5 of a conversion (README, "the road of a capture"):
// one weather file per station, identifier + "-MET.DAT", with a fixed
// header and the station's sections of 1_XAV.DAT.
#include <string>
#include <string_view>

#include "convert/context.h"

namespace xav {

inline constexpr long kReportLinesCapacity = 4000;

std::string StationFileName(std::string_view identifier);

void UpdateStationFiles(ConversionContext& context);

}  // namespace xav
