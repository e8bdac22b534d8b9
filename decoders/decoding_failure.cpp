#include "decoders/decoding_failure.h"

#include "failure/failure.h"

namespace xav {

std::string DecodingFailureText(std::string_view code, int number, std::string_view subject,
                                std::string_view capture_file_name) {
  std::string text = "A DECODING error occurred.\r\n";
  text += "Reference error number = ";
  text += code;
  text += " " + std::to_string(number) + "\r\n";
  text += "Check ";
  text += subject;
  text += " in ";
  text += capture_file_name;
  text += ".\r\n\r\nThe error is most probably due\r\nto a typo or faulty report.\r\n";
  return text;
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
