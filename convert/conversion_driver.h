#pragma once
// ConvertCapture: the whole conversion of a capture into 1_XAV.DAT and the
// station files, run by the Convert button (and by the batch converter).
#include <string>

#include "convert/configuration.h"
#include "convert/context.h"
#include "convert/conversion_view.h"
#include "text/byte_search.h"

namespace xav {

inline constexpr std::string_view kPreDecodingErrorCode = "DOPAR";

// Shown, after a beep, when another conversion holds the working directory
// for longer than a second.
inline constexpr std::string_view kBusyTitle = "XAVCIS - BUSY";
std::string BusyText();

struct ConversionResult {
  using Outcome = ConversionOutcome;
  Outcome outcome = Outcome::kCompleted;
  int failure_number = 0;    // the DOPAR number when failed
  int decoder_failures = 0;  // decoder failure boxes shown
};

// Step 3 of a conversion (README, "the road of a capture"): reads the
// capture line by line through the pre-decoder into the line table. A
// failure says at which capture line it happened; the line limit ends the
// reading as it ends the conversion.
// The lines of the reader's common blocks are found with the byte searches
// of path (text/byte_search.h), which must run here; tests take each.
void ReadCapture(ConversionContext& context, LineReader& capture, VectorPath path = BestVectorPath());

ConversionResult ConvertCapture(const ConversionServices& services, const std::string& capture_file_name,
                                const Configuration& configuration);

// The three lines of the "DOPAR" box.
std::string PreDecodingFailureText(int number, std::string_view capture_file_name);

}  // namespace xav
