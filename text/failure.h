#pragma once
// A failure of the program carries its classic number: the number that the
// message boxes show ("Reference error number = DOSA 5"). Every failure of
// the conversion, whether it comes from malformed report text or from the
// file system, is thrown as a Failure and caught by the handler that owns
// the operation.
#include <stdexcept>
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

class Failure : public std::runtime_error {
 public:
  explicit Failure(int number, std::string detail = {});
  int number() const { return number_; }

 private:
  int number_;
};

// The number that a caught exception stands for: a Failure its own, an
// allocation failure "Out of memory", a text that outgrew its limits
// "Out of string space". Anything else is rethrown: it is a bug, not a
// failure of the input.
int FailureNumberOf(const std::exception& caught);

}  // namespace xav
