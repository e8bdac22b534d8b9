#pragma once
// A failure of the program: the classic number that the message boxes show
// ("Reference error number = DOSA 5"), why it failed, and where: what was
// being done on which file, and at which of its lines. Every failure of the
// conversion, whether it comes from malformed report text or from the file
// system, is thrown as a Failure and caught by the handler that owns the
// operation; a handler that knows more of the place than the code that
// threw adds it before the failure is shown.
#include <exception>
#include <string>
#include <string_view>

namespace xav {

namespace failure_number {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure_number

// The classic name of a failure number ("Disk full"), or "Unknown error".
std::string_view FailureName(int number);

// What was being done ("open", "read", "decode") on which file, and at
// which of its lines (0: the file as a whole). An empty action: not known.
struct FailurePlace {
  std::string action;
  std::string file;
  long line = 0;

  bool known() const { return !action.empty(); }
};

class Failure : public std::exception {
 public:
  // reason says what went wrong: "No space left on device", "text
  // position below 1", "more than 100 observations".
  explicit Failure(int number, std::string reason = {}, FailurePlace place = {});

  int number() const { return number_; }

  // Gives a failure that does not know where it happened the place of the
  // handler that caught it. A place it knows already is kept: the code
  // nearest to the fault knows best.
  void Locate(FailurePlace place);

  // One line for people: "open 1_XAV.DAT: No space left on device",
  // "decode CAPTURE.LOG line 12: text position below 1". Without a place
  // the reason alone, without a reason the classic name.
  std::string Detail() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string reason_;
  FailurePlace place_;
  std::string what_;  // Detail(), kept for what()
};

// The failure that the exception being handled stands for; call it inside
// a catch block. A Failure stands for itself, an allocation failure is "Out
// of memory" (7), a text that outgrew its limits "Out of string space"
// (14). Anything else is a fault of the program, not of its input; it is
// still a failure, "Device I/O error" (57), so that every handler ends its
// operation the same way whatever was thrown.
Failure CaughtFailure();

// The same for an exception already caught as a std::exception.
Failure FailureOf(const std::exception& caught);

}  // namespace xav
