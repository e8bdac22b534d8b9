/*
 * Writes messages and a rewritable status line to one stream, each text passed through
 * ShownInDiagnostic first. Line and Plain call EndStatus before they write, so a message never
 * lands behind a half-erased status.
 */
#include "importer/diagnostics.h"

#include "text/cp437.h"
#include "text/text_rules.h"

namespace xav::import {

std::string ShownInDiagnostic(std::string_view text, bool glyphs) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    if (!IsControlCharacter(c)) {
      shown += c;
    } else if (glyphs) {
      AppendCp437GlyphAsUtf8(static_cast<unsigned char>(c), shown);
    } else {
      shown += '?';
    }
  }
  return shown;
}

void Diagnostics::Line(std::string_view text) {
  EndStatus();
  out_ << "xavcis-import: " << ShownInDiagnostic(text, glyphs_) << "\n";
  out_.flush();
}

void Diagnostics::Plain(std::string_view text) {
  EndStatus();
  out_ << ShownInDiagnostic(text, glyphs_) << "\n";
  out_.flush();
}

void Diagnostics::Status(std::string_view text) {
  // Back to the line's start, and blanks over what a longer line left.
  const std::string shown = ShownInDiagnostic(text, glyphs_);
  out_ << "\r" << shown;
  // A shorter text is padded to the old length, then written again to put the cursor at its end:
  // 12 bytes after 20 get 8 blanks.
  if (shown.size() < status_shown_) out_ << std::string(status_shown_ - shown.size(), ' ') << "\r" << shown;
  status_shown_ = shown.size();
  out_.flush();
}

void Diagnostics::EndStatus() {
  if (status_shown_ == 0) return;
  out_ << "\r" << std::string(status_shown_, ' ') << "\r";
  status_shown_ = 0;
}

}  // namespace xav::import
