#include "platform/printer/job_form.h"

#include "platform/printer/printer.h"
#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/dos_text.h"

namespace xav {
namespace {

bool SameWord(std::string_view value, std::string_view word) {
  if (value.size() != word.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (AsciiLower(value[i]) != word[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<JobForm> ForcedJobForm(const char* value) {
  if (!value) return std::nullopt;
  if (SameWord(value, "raw")) return JobForm::kRaw;
  if (SameWord(value, "text")) return JobForm::kText;
  return std::nullopt;
}

PrintDocument TextDocumentOf(std::string_view device_job) {
  if (device_job.ends_with(kPageEject)) device_job.remove_suffix(kPageEject.size());
  // The scheduler refuses an empty document. An empty file prints a blank
  // page instead, the sheet that the device's form feed would eject.
  if (device_job.empty()) device_job = kCrLf;
  PrintDocument document{std::string(kTextDocumentFormat), {}};
  document.data.reserve(device_job.size());
  for (const char c : device_job) {
    if (c == '\r' || c == '\n' || c == '\f') {
      document.data += c;
    } else {
      AppendCp437GlyphAsUtf8(static_cast<unsigned char>(c), document.data);
    }
  }
  return document;
}

}  // namespace xav
