/*
 * Checks what a Failure tells its reader: the name of its number, the detail text built from the
 * operation, file, line and reason, and the number given to a foreign exception. Most tests are
 * tables of an input and its expected result. EXPECT macros do not stop a test, so one wrong row
 * does not hide the next.
 */
#include "failure/failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace xav {
namespace {

TEST(Failure, NumbersHaveTheirClassicNames) {
  EXPECT_EQ(FailureName(61), "Disk full");
  EXPECT_EQ(FailureName(62), "Input past end of file");
  EXPECT_EQ(FailureName(1234), "Unknown error");
}

TEST(Failure, TheDetailSaysWhatWasDoneOnWhichFileAndWhy) {
  // Each row leaves out another part. Without a place the reason stands alone, and an empty reason
  // falls back to the number's name, so 57 done by "convert" on no file reads "convert: Device I/O
  // error".
  struct Case {
    Failure failure;
    std::string detail;
  } cases[] = {
      {Failure(61, "No space left on device", {"open", "1_XAV.DAT"}), "open 1_XAV.DAT: No space left on device"},
      {Failure(5, "text position below 1", {"decode", "CAPTURE.LOG", 12}),
       "decode CAPTURE.LOG line 12: text position below 1"},
      {Failure(9, "more than 100 observations"), "more than 100 observations"},
      {Failure(53), "File not found"},
      {Failure(57, "", {"convert", ""}), "convert: Device I/O error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.failure.Detail(), c.detail);
    EXPECT_STREQ(c.failure.what(), c.detail.c_str());
  }
}

TEST(Failure, AHandlerLocatesOnlyAFailureThatDoesNotKnowWhere) {
  Failure unplaced(5, "negative length");
  unplaced.Locate({"decode", "CAPTURE.LOG", 3});
  EXPECT_EQ(unplaced.Detail(), "decode CAPTURE.LOG line 3: negative length");
  unplaced.Locate({"convert", "CAPTURE.LOG"});
  EXPECT_EQ(unplaced.Detail(), "decode CAPTURE.LOG line 3: negative length");
  EXPECT_EQ(unplaced.number(), 5);
}

TEST(Failure, EveryCaughtExceptionBecomesAFailure) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int number;
    std::string detail;
  } cases[] = {
      {"a failure",
       [] {
         throw Failure(70, "Permission denied", {"delete", "1_XAV.DAT"});
       },
       70, "delete 1_XAV.DAT: Permission denied"},
      {"no memory", [] { throw std::bad_alloc(); }, 7, "no memory left"},
      {"a text too long", [] { std::string().reserve(std::string().max_size() + 1); }, 14,
       "a text beyond its largest size"},
      {"a fault of the program", [] { throw std::out_of_range("vector index"); }, 57,
       "unexpected exception: vector index"},
      {"not even an exception", [] { throw 42; }, 57, "unexpected exception"},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      // Reached only when raise returns. Without it a row that throws nothing would pass
      // unchecked.
      ADD_FAILURE() << c.what << ": nothing thrown";
    } catch (...) {
      // CaughtFailure takes no argument and works on the exception being handled, so it must be
      // called inside the catch block.
      const Failure failure = CaughtFailure();
      EXPECT_EQ(failure.number(), c.number) << c.what;
      EXPECT_EQ(failure.Detail(), c.detail) << c.what;
    }
  }
}

}  // namespace
}  // namespace xav
