#pragma once
// What a report decoder needs of the conversion around it.
#include <string>
#include <string_view>

namespace xav {

class DecoderServices {
 public:
  virtual ~DecoderServices() = default;
  // Appends text and CR LF to 1_XAV.DAT and echoes a non-empty text. Its
  // failures are thrown as Failure and belong to the calling decoder.
  virtual void AppendReportLine(std::string_view text) = 0;
  // The time of day in UTC as hhmm.
  virtual std::string FormatUtcTime() = 0;
  // The capture file's name, as the failure boxes name it.
  virtual const std::string& CaptureFileName() const = 0;
  // A modal box with an OK button; returns when it is dismissed.
  virtual void ShowMessageBox(std::string_view title, std::string_view text) = 0;
};

}  // namespace xav
