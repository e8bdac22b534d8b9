/*
 * Sizes a joined text before filling it, and opens a section through the services, whose failures
 * pass on to the caller.
 */
#include "decoders/report_section.h"

#include "decoders/stored_line.h"
#include "text/dos_text.h"

namespace xav {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const auto part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const auto part : parts) text += part;
  return text;
}

void AppendSectionHeading(DecoderServices& services, const ReportKind& kind, std::string_view line) {
  services.AppendReportLine(kCrLf);
  services.AppendReportLine(DosLine(kind.heading));
  // Must come right after the heading: the station-file pass takes the next non-empty line as the
  // section's station.
  services.AppendReportLine(DosLine(StoredLine(line).station()));
}

}  // namespace xav
