#include "convert/context.h"

#include "convert/report_file.h"
#include "decoders/decoding_failure.h"
#include "failure/failure.h"

namespace xav {

ConversionContext::ConversionContext(const ConversionServices& services,
                                     std::string capture_file_name, Configuration configuration)
    : services_(services),
      capture_file_name_(std::move(capture_file_name)),
      configuration_(std::move(configuration)) {
  line_table.reserve(kLineTableCapacity);
  station_list.reserve(kStationListCapacity);
}

void ConversionContext::StoreLine() {
  // The call that would store entry 4000 ends the conversion instead.
  if (static_cast<long>(line_table.size()) + 1 > kLineTableCapacity) throw LineLimitReached{};
  if (current_line.size() > kStringSpace - stored_text_) {
    throw Failure(failure_number::kOutOfStringSpace, "stored lines beyond 64 MiB");
  }
  stored_text_ += current_line.size();
  line_table.push_back(current_line);
  if (!current_line.empty()) AppendEcho(current_line);
}

void ConversionContext::AppendEcho(std::string_view text) {
  ConversionView& shown = view();
  shown.AppendText(text);
  if (shown.TextLength() > kEchoLimit) shown.KeepTextTail(kEchoKeep);
}

void ConversionContext::AddStation(std::string_view identifier) {
  // StationList has room for 100 identifiers; a capture with more
  // observations than that cannot be converted.
  if (static_cast<long>(station_list.size()) >= kStationListCapacity) {
    throw Failure(failure_number::kSubscriptOutOfRange, "more than 100 observations");
  }
  station_list.emplace_back(identifier);
}

void ConversionContext::AppendReportLine(std::string_view text) {
  xav::AppendReportLine(*this, text);
}

std::string ConversionContext::FormatUtcTime() {
  return xav::FormatUtcTime(clock(), configuration_);
}

void ConversionContext::ReportDecodingFailure(const ReportKind& kind, const Failure& failure) {
  ++decoder_failures_;
  view().ShowMessageBox(kRecoverableErrorTitle, DecodingFailureText(kind, failure.number(), capture_file_name_));
}

}  // namespace xav
