/*
 * Fills a fixed message from the report kind's row and the failure's number: number 5 for an SA
 * line gives "Reference error number = DOSA 5".
 */
#include "decoders/decoding_failure.h"

#include "text/dos_text.h"

namespace xav {

std::string DecodingFailureText(const ReportKind& kind, int number, std::string_view capture_file_name) {
  return DosText()
      .Line("A DECODING error occurred.")
      .Line({"Reference error number = ", kind.failure_code, " ", std::to_string(number)})
      .Line({"Check ", kind.failure_subject, " in ", capture_file_name, "."})
      .Line()
      .Line("The error is most probably due")
      .Line("to a typo or faulty report.")
      .text();
}

}  // namespace xav
