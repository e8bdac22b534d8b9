#pragma once
// 1_XAV.DAT, the decoded report: its header, the one line-writer of the
// decoders, and the UTC clock text that the reports show.
#include <string>
#include <string_view>

#include "convert/configuration.h"
#include "platform/clock.h"

namespace xav {

class ConversionContext;

inline constexpr std::string_view kReportFileName = "1_XAV.DAT";

// Deletes an old 1_XAV.DAT and writes the new file's eight header lines.
void WriteReportHeader(ConversionContext& context);

// Appends text and CR LF to 1_XAV.DAT, opening and closing the file for
// this one line, and echoes a non-empty text. Failures reach the caller.
void AppendReportLine(ConversionContext& context, std::string_view text);

// The time of day in UTC as hhmm: only the hour moves, wrapping at 24.
std::string FormatUtcTime(Clock& clock, const Configuration& configuration);

}  // namespace xav
