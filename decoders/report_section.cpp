#include "decoders/report_section.h"

#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const auto part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const auto part : parts) text += part;
  return text;
}

void AppendSectionHeading(DecoderServices& services, std::string_view heading,
                          std::string_view line) {
  services.AppendReportLine(kCrLf);
  services.AppendReportLine(Join({heading, kCrLf}));
  services.AppendReportLine(Join({Left(line, 3), kCrLf}));
}

}  // namespace xav
