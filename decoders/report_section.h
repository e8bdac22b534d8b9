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
// the heading and the station identifier (the first three characters of
// the line). The station-file pass finds a station's sections by them.
void AppendSectionHeading(DecoderServices& services, std::string_view heading,
                          std::string_view line);

}  // namespace xav
