#pragma once
// The two forms a print job takes. A printer without a driver (a line or
// dot-matrix printer on a raw queue or a parallel port) gets the bytes of
// the standard printer device: the file's 8-bit characters, CR LF line
// ends and the page eject. A queue with a driver gets the same text as
// UTF-8, which the scheduler's text filter lays out for its printer.
#include <optional>
#include <string>
#include <string_view>

namespace xav {

enum class JobForm { kRaw, kText };

// The IPP document-format of each form.
inline constexpr std::string_view kRawDocumentFormat = "application/vnd.cups-raw";
inline constexpr std::string_view kTextDocumentFormat = "text/plain";

// Names the form every job takes, for a queue that the rule gets wrong.
inline constexpr const char* kPrintFormatVariable = "XAVCIS_PRINT_FORMAT";

// The form that the variable's value forces: "raw" or "text", in any case.
// Unset, empty, "auto" or anything else forces nothing: the queue decides.
std::optional<JobForm> ForcedJobForm(const char* value);

struct PrintDocument {
  std::string format;  // document-format
  std::string data;
};

// A job of the standard printer device as text for a queue with a driver:
// every byte as its code page 437 glyph in UTF-8 (the degree sign, the box
// lines, and the control bytes as their pictures, as the window shows
// them), except CR and LF, which stay line ends, and the form feed, which
// stays a page break. The closing page eject is left out: the filter ends
// the job on its own page, and the eject would add a blank sheet. An empty
// file is one empty line, a blank page.
PrintDocument TextDocumentOf(std::string_view device_job);

}  // namespace xav
