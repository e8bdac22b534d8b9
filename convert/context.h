#pragma once
// The conversion context: the tables and flags of one conversion, created
// empty when it starts and discarded when it ends, and the line operations
// that the driver, the pre-decoder and the decoders share.
#include <string>
#include <string_view>
#include <vector>

#include "convert/configuration.h"
#include "convert/conversion_view.h"
#include "decoders/decoder_services.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/random_source.h"

namespace xav {

inline constexpr long kLineTableCapacity = 3999;
inline constexpr long kStationListCapacity = 100;
inline constexpr std::size_t kEchoLimit = 4096;  // beyond it Text1 keeps ...
inline constexpr std::size_t kEchoKeep = 2048;   // ... its last 2048 characters
// The text that the lines of one table (LineTable, ReportLines) may hold in
// all. A line may have 16 MiB, so without it 3999 long lines would hold a
// capture of many gigabytes in memory; beyond it is "Out of string space".
inline constexpr std::size_t kStringSpace = 64 * 1024 * 1024;

// The outside world of a conversion.
struct ConversionServices {
  FileSystem& files;
  Clock& clock;
  RandomSource& random;
  ConversionView& view;
};

// Thrown by StoreLine when the line table is full: the conversion stops
// without a message. Deliberately no std::exception, so that no failure
// handler mistakes it for a failure.
struct LineLimitReached {};

class ConversionContext final : public DecoderServices {
 public:
  ConversionContext(const ConversionServices& services, std::string capture_file_name,
                    Configuration configuration);

  // Stores CurrentLine as the next entry of LineTable and echoes it.
  void StoreLine();
  // Adds text at the end of Text1, cutting Text1 back when it grows long.
  void AppendEcho(std::string_view text);
  // Enters an observation's station into StationList.
  void AddStation(std::string_view identifier);

  void AppendReportLine(std::string_view text) override;
  std::string FormatUtcTime() override;
  void ReportDecodingFailure(const ReportKind& kind, const Failure& failure) override;
  const std::string& CaptureFileName() const { return capture_file_name_; }

  FileSystem& files() { return services_.files; }
  Clock& clock() { return services_.clock; }
  RandomSource& random() { return services_.random; }
  ConversionView& view() { return services_.view; }
  const Configuration& configuration() const { return configuration_; }
  // How many decoder failure boxes this conversion showed.
  int decoder_failures() const { return decoder_failures_; }

  std::vector<std::string> line_table;  // LineTable; LineCount is its size
  std::vector<std::string> station_list;  // StationList; StationCount is its size
  bool winds_mode = false;
  bool surface_heading_done = false;
  bool forecast_heading_done = false;
  std::string current_line;  // CurrentLine

 private:
  ConversionServices services_;
  std::string capture_file_name_;
  Configuration configuration_;
  int decoder_failures_ = 0;
  std::size_t stored_text_ = 0;  // characters stored in LineTable
};

}  // namespace xav
