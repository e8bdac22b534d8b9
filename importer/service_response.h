#pragma once
// Whether what the weather service answered with 200 is report text. A
// server in the way (a proxy's or a portal's page, the service's own error
// page) can answer 200 with something else; that is a failed request, said
// as such, not reports to read.
#include <string_view>

namespace xav::import {

enum class BodyKind {
  kReportText,  // text the report reader takes
  kEmpty,       // nothing but blanks: no station matched
  kHtml,        // a web page
  kXml,         // other markup
  kJson,
  kBinary,  // holds NUL bytes
};

BodyKind ClassifyServiceBody(std::string_view body);

// How a message names a body that is not report text: "an HTML page",
// "XML", "JSON", "binary data"; "report text" and "an empty answer" for the
// other two.
std::string_view BodyKindWords(BodyKind kind);

}  // namespace xav::import
