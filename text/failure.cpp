/*
 * Joins failure numbers to names: a Failure's message is built from the table's name and an
 * optional detail, and FailureNumberOf turns a caught exception back into a number.
 */
#include "text/failure.h"

#include <array>
#include <new>
#include <utility>

namespace xav {
namespace {

struct NamedFailure {
  int number;
  std::string_view name;
};

constexpr std::array kNames{
    NamedFailure{5, "Illegal function call"},
    NamedFailure{7, "Out of memory"},
    NamedFailure{9, "Subscript out of range"},
    NamedFailure{14, "Out of string space"},
    NamedFailure{52, "Bad file name or number"},
    NamedFailure{53, "File not found"},
    NamedFailure{55, "File already open"},
    NamedFailure{57, "Device I/O error"},
    NamedFailure{61, "Disk full"},
    NamedFailure{62, "Input past end of file"},
    NamedFailure{64, "Bad file name"},
    NamedFailure{67, "Too many files"},
    NamedFailure{70, "Permission denied"},
    NamedFailure{71, "Disk not ready"},
    NamedFailure{72, "Disk-media error"},
    NamedFailure{75, "Path/File access error"},
    NamedFailure{76, "Path not found"},
};

// 53 with detail "A.TXT" gives "File not found (A.TXT)"; an empty detail adds no brackets.
std::string Describe(int number, const std::string& detail) {
  std::string text(FailureName(number));
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

}  // namespace

std::string_view FailureName(int number) {
  for (const auto& entry : kNames) {
    if (entry.number == number) return entry.name;
  }
  return "Unknown error";
}

Failure::Failure(int number, std::string detail)
    : std::runtime_error(Describe(number, detail)), number_(number) {}

// Call this only while an exception is being handled: for a type it has no number for, the bare
// throw passes the current exception on, and with none active it would end the program. Standard
// memory and string length errors get numbers of their own.
int FailureNumberOf(const std::exception& caught) {
  if (const auto* failure = dynamic_cast<const Failure*>(&caught)) return failure->number();
  if (dynamic_cast<const std::bad_alloc*>(&caught)) return failure_number::kOutOfMemory;
  if (dynamic_cast<const std::length_error*>(&caught)) return failure_number::kOutOfStringSpace;
  throw;
}

}  // namespace xav
