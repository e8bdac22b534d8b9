#pragma once
// The Print button (PRINTcmd): the readiness probe of ports 1 and 2, then
// the active file, line by line with CR LF and a closing form feed line, as
// one job to the standard printer device.
#include <string_view>

#include "app/editor_view.h"
#include "platform/file_system.h"
#include "platform/printer/printer.h"

namespace xav {

inline constexpr std::string_view kPrinterNotReadyTitle = "RECOVERABLE PRINT ERROR";
inline constexpr std::string_view kPrinterNotReadyText = "Your printer is not ready.";
// A print that fails once it has begun: the file cannot be read, or the
// printer will not take the job. The program goes on.
inline constexpr std::string_view kPrintFailureTitle = "PRINT ERROR";

void PrintActiveFile(EditorView& view, FileSystem& files, Printer& printer);

}  // namespace xav
