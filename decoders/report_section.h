#pragma once
// What every decoder's section of 1_XAV.DAT is built from: the heading that
// opens it, and report texts joined from pieces of the report line.
#include <initializer_list>
#include <string>
#include <string_view>

#include "decoders/decoder_services.h"

namespace xav {

// The parts one after the other.
std::string Join(std::initializer_list<std::string_view> parts);

// The three texts that open a section, each ended by CR LF: an empty text,
// the kind's heading and the line's station identifier. The station-file
// pass finds a station's sections by them.
void AppendSectionHeading(DecoderServices& services, const ReportKind& kind, std::string_view line);

}  // namespace xav
