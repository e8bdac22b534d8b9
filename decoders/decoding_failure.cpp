#include "decoders/decoding_failure.h"

#include "failure/failure.h"
#include "text/dos_text.h"

namespace xav {

std::string DecodingFailureText(std::string_view code, int number, std::string_view subject,
                                std::string_view capture_file_name) {
  return DosText()
      .Line("A DECODING error occurred.")
      .Line({"Reference error number = ", code, " ", std::to_string(number)})
      .Line({"Check ", subject, " in ", capture_file_name, "."})
      .Line()
      .Line("The error is most probably due")
      .Line("to a typo or faulty report.")
      .text();
}

void RunDecoding(DecoderServices& services, std::string_view code, std::string_view subject,
                 const std::function<void()>& decode) {
  int number = 0;
  try {
    decode();
    return;
  } catch (...) {
    number = CaughtFailure().number();
  }
  // The box is shown outside the handler: a failure while showing it is
  // the caller's, not this decoding's.
  services.ShowMessageBox(kRecoverableErrorTitle,
                          DecodingFailureText(code, number, subject, services.CaptureFileName()));
}

}  // namespace xav
