#pragma once
// What makes a kind of report: see report_kinds.h for the table of them.
#include <string_view>

namespace xav {

class DecoderServices;
struct ReportKind;

// A decoder: writes the section of one stored line of its kind through the
// services, the kind's heading first. Failures are thrown; DecodeReport
// (report_kinds.h) reports them.
using DecodeFunction = void (*)(DecoderServices& services, const ReportKind& kind, std::string_view line);

struct ReportKind {
  std::string_view type;             // characters 5 and 6 of a stored line: "SA"
  std::string_view heading;          // opens a decoded section of 1_XAV.DAT
  std::string_view failure_code;     // the failure box's reference code: "DOSA"
  std::string_view failure_subject;  // what the failure box asks the user to check
  DecodeFunction decode;
};

}  // namespace xav
