#pragma once
// The printer as the Print button sees it: a readiness probe for the three
// printer ports and one way to print, a job for the standard printer
// device, the first port.
#include <string_view>

namespace xav {

// What the probe answers, as the classic BIOS-based test did.
inline constexpr int kPrinterReady = -1;
inline constexpr int kPrinterNotReady = 0;
inline constexpr int kFirstPrinterPort = 1;
inline constexpr int kLastPrinterPort = 3;
// The line that ends every job and ejects its page.
inline constexpr std::string_view kPageEject = "\f\r\n";

class Printer {
 public:
  virtual ~Printer() = default;
  // kPrinterReady when the printer on port (1 to 3) is selected and has
  // paper, else kPrinterNotReady; any other port is not asked about and is
  // not ready. Never throws.
  virtual int PrinterReady(int port) = 0;
  // Prints a job on port 1: bytes are what the standard printer device
  // takes (lines with CR LF, ending with kPageEject). A printer without a
  // driver gets them exactly as given; one with a driver gets the same text
  // in the form its driver lays out. title names the job where the device
  // keeps names. Throws a Failure when the job cannot be delivered.
  virtual void PrintJob(std::string_view title, std::string_view bytes) = 0;
};

}  // namespace xav
