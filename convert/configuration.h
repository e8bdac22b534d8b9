#pragma once
// XAV.CNF, the host product's configuration: comma-separated items in
// groups of 14, of which the 10th and 11th give the time zone.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace xav {

inline constexpr std::string_view kConfigurationFileName = "XAV.CNF";
inline constexpr std::string_view kConfigMissingTitle = "CONFIG FILE NOT FOUND- Fatal Error";
// The text of the box shown when XAV.CNF is missing.
std::string ConfigMissingText();

struct Configuration {
  std::string time_zone_code;  // TimeZoneCode, as text
  std::string daylight_code;   // DaylightCode, as text
};

// Reads every group of 14 items; the last group decides. A file that ends
// inside a group fails with "Input past end of file" (62); other read
// failures carry the file system's number.
Configuration ReadConfiguration(FileSystem& files);

// Hours to add to the local clock hour for UTC, 4 to 8.
int UtcOffsetHours(const Configuration& configuration);

}  // namespace xav
