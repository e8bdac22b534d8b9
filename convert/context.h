#pragma once
// The conversion context: everything one conversion keeps, created empty
// when it starts and discarded when it ends, at the line limit or at a
// failure. Each part owns its own state: the line table its lines and
// limits, the station list its stations, the pre-decoder its flags, the
// report writer 1_XAV.DAT and what the decoders get of the conversion.
#include <string>

#include "convert/configuration.h"
#include "convert/conversion_view.h"
#include "convert/line_table.h"
#include "convert/pre_decoder.h"
#include "convert/report_file.h"
#include "convert/station_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/random_source.h"

namespace xav {

// The outside world of a conversion.
struct ConversionServices {
  FileSystem& files;
  Clock& clock;
  RandomSource& random;
  ConversionView& view;
};

class ConversionContext {
 public:
  ConversionContext(const ConversionServices& services, std::string capture_file_name, Configuration configuration);
  ConversionContext(const ConversionContext&) = delete;
  ConversionContext& operator=(const ConversionContext&) = delete;

  // StoreLine: text becomes the next entry of the line table (which holds
  // the limits), and a non-empty text is echoed.
  void StoreLine(std::string text);

  const ConversionServices services;
  const std::string capture_file_name;  // CaptureFileName
  const Configuration configuration;
  LineTable lines;         // LineTable and LineCount
  StationList stations;    // StationList and StationCount
  PreDecoder pre_decoder;  // WindsMode and the heading flags
  ReportWriter report;     // 1_XAV.DAT, and the decoders' services
};

}  // namespace xav
