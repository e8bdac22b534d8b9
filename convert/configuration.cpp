#include "convert/configuration.h"

#include <memory>
#include <optional>

#include "failure/failure.h"
#include "text/dos_text.h"
#include "text/text_rules.h"

namespace xav {
namespace {

constexpr int kGroupSize = 14;
constexpr int kTimeZoneItem = 10;
constexpr int kDaylightItem = 11;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Sequential comma-separated items: an item ends at a comma or at the end
// of its line; leading blanks are skipped; a quoted item may hold commas and
// loses its quotes. Line ends and blank lines between items only separate.
class ItemReader {
 public:
  explicit ItemReader(std::unique_ptr<LineReader> lines) : lines_(std::move(lines)) {}

  // True when nothing but blanks and line ends is left.
  bool AtEnd() {
    while (true) {
      if (line_ && SkipBlanks() < line_->size()) return false;
      if (!NextLine()) return true;
    }
  }

  std::string NextItem() {
    if (AtEnd())
      throw Failure(failure_number::kInputPastEndOfFile, "the file ends inside a group of 14 items",
                    {"read", std::string(kConfigurationFileName)});
    const std::string& line = *line_;
    std::size_t pos = SkipBlanks();
    std::string item;
    if (line[pos] == '"') {
      const auto close = line.find('"', pos + 1);
      const auto end = close == std::string::npos ? line.size() : close;
      item = line.substr(pos + 1, end - pos - 1);
      pos = line.find(',', end);  // anything between the quote and the comma is dropped
      pos = pos == std::string::npos ? line.size() : pos;
    } else {
      const auto comma = line.find(',', pos);
      const auto end = comma == std::string::npos ? line.size() : comma;
      item = line.substr(pos, end - pos);
      while (!item.empty() && IsBlank(item.back())) item.pop_back();
      pos = end;
    }
    // Past the comma; a comma that ends its line leaves no empty item.
    pos_ = pos < line.size() ? pos + 1 : line.size();
    return item;
  }

 private:
  std::size_t SkipBlanks() {
    while (pos_ < line_->size() && IsBlank((*line_)[pos_])) ++pos_;
    return pos_;
  }

  bool NextLine() {
    line_ = lines_->ReadLine();
    pos_ = 0;
    return line_.has_value();
  }

  std::unique_ptr<LineReader> lines_;
  std::optional<std::string> line_;
  std::size_t pos_ = 0;
};

}  // namespace

Configuration ReadConfiguration(FileSystem& files) {
  ItemReader items(files.OpenForReading(kConfigurationFileName));
  Configuration configuration;
  // The end of the file is tested before each group only, never inside one.
  while (!items.AtEnd()) {
    for (int item = 1; item <= kGroupSize; ++item) {
      std::string value = items.NextItem();
      if (item == kTimeZoneItem) configuration.time_zone_code = std::move(value);
      if (item == kDaylightItem) configuration.daylight_code = std::move(value);
    }
  }
  return configuration;
}

std::string ConfigMissingText() {
  return DosLines({"Couldn't find XAV.CNF - Must be in Skyvane directory.", "",
                   "XAVCIS can only be used with XAV - Fenwick Labs."});
}

int UtcOffsetHours(const Configuration& configuration) {
  const double zone = NumericValue(configuration.time_zone_code);
  int hours = 4;
  if (zone == 2) hours = 5;
  if (zone == 3) hours = 6;
  if (zone == 4) hours = 7;
  if (NumericValue(configuration.daylight_code) == 2) hours += 1;
  return hours;
}

}  // namespace xav
