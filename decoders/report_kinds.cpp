#include "decoders/report_kinds.h"

#include <optional>

#include "failure/failure.h"

namespace xav {

void DecodeReport(DecoderServices& services, const ReportKind& kind, std::string_view line) {
  std::optional<Failure> failure;
  try {
    kind.decode(services, kind, line);
    return;
  } catch (...) {
    failure = CaughtFailure();
  }
  // Reported outside the handler: a failure while reporting is the
  // caller's, not this decoding's.
  services.ReportDecodingFailure(kind, *failure);
}

}  // namespace xav
