/*
 * Gives each failure a number and one line of text, and turns other exceptions into failures. The
 * line is built when a failure is made and again when Locate fills in a missing place, so what()
 * only hands out a kept string and can be noexcept. In a catch block CaughtFailure finds out what
 * was thrown and leaves the choice of number to FailureOf, unless it is no std::exception.
 */
#include "failure/failure.h"

#include <array>
#include <new>
#include <stdexcept>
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

}  // namespace

std::string_view FailureName(int number) {
  for (const auto& entry : kNames) {
    if (entry.number == number) return entry.name;
  }
  return "Unknown error";
}

// Members are initialized in the order of their declaration, so what_ comes last, when Detail()
// can already read the number, reason and place.
Failure::Failure(int number, std::string reason, FailurePlace place)
    : number_(number), reason_(std::move(reason)), place_(std::move(place)), what_(Detail()) {}

void Failure::Locate(FailurePlace place) {
  if (place_.known()) return;
  place_ = std::move(place);
  what_ = Detail();
}

std::string Failure::Detail() const {
  std::string text;
  if (place_.known()) {
    text = place_.action;
    if (!place_.file.empty()) text += " " + place_.file;
    if (place_.line > 0) text += " line " + std::to_string(place_.line);
    text += ": ";
  }
  text += reason_.empty() ? std::string(FailureName(number_)) : reason_;
  return text;
}

Failure FailureOf(const std::exception& caught) {
  // A Failure is copied whole, so a place it already knows survives.
  if (const auto* failure = dynamic_cast<const Failure*>(&caught)) return *failure;
  if (dynamic_cast<const std::bad_alloc*>(&caught)) {
    return Failure(failure_number::kOutOfMemory, "no memory left");
  }
  if (dynamic_cast<const std::length_error*>(&caught)) {
    return Failure(failure_number::kOutOfStringSpace, "a text beyond its largest size");
  }
  return Failure(failure_number::kDeviceIoError, std::string("unexpected exception: ") + caught.what());
}

Failure CaughtFailure() {
  try {
    // Rethrowing gives the handlers below the type of the current exception; with none being
    // handled it would end the program through std::terminate.
    throw;
  } catch (const std::exception& caught) {
    return FailureOf(caught);
  } catch (...) {
    return Failure(failure_number::kDeviceIoError, "unexpected exception");
  }
}

}  // namespace xav
