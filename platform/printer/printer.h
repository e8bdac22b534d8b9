#pragma once
// The printer as the Print button sees it: a readiness probe for the three
// printer ports and one way to print, a job for the standard printer
// device, the first port.
#include <string_view>

namespace xav {

// What the readiness probe answers. The values are those of the classic
// BIOS-based test, -1 for ready and 0 for not ready; they are spelled out
// here only, and everything else names them.
enum class Readiness : int { kNotReady = 0, kReady = -1 };

constexpr Readiness ReadinessOf(bool ready) { return ready ? Readiness::kReady : Readiness::kNotReady; }

inline constexpr int kFirstPrinterPort = 1;
inline constexpr int kLastPrinterPort = 3;
// The line that ends every job and ejects its page.
inline constexpr std::string_view kPageEject = "\f\r\n";

class Printer {
 public:
  virtual ~Printer() = default;
  // Ready when the printer on port (1 to 3) is selected and has paper;
  // any other port is not asked about and is not ready. Never throws.
  virtual Readiness PrinterReady(int port) = 0;
  // Prints a job on port 1: bytes are what the standard printer device
  // takes (lines with CR LF, ending with kPageEject). A printer without a
  // driver gets them exactly as given; one with a driver gets the same text
  // in the form its driver lays out. title names the job where the device
  // keeps names. Throws a Failure when the job cannot be delivered.
  virtual void PrintJob(std::string_view title, std::string_view bytes) = 0;
};

}  // namespace xav
