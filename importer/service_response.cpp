/*
 * Sorts an answer's body by its content alone into report text, nothing, markup, JSON or binary,
 * and gives each kind its words for a message. The tests run from the most telling to the least,
 * and what none of them claims is report text.
 */
#include "importer/service_response.h"

#include <algorithm>
#include <array>

namespace xav::import {
namespace {

// Report text never holds a "<": these mark a web page wherever they stand.
constexpr std::array<std::string_view, 4> kPageMarks = {"<!doctype html", "<html", "<head", "<body"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowered, so a mark must be given in lower case or it never matches.
bool HoldsIgnoringCase(std::string_view text, std::string_view mark) {
  return std::search(text.begin(), text.end(), mark.begin(), mark.end(),
                     [](char a, char b) { return Lower(a) == b; }) != text.end();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace

BodyKind ClassifyServiceBody(std::string_view body) {
  if (body.find('\0') != std::string_view::npos) return BodyKind::kBinary;
  std::string_view rest = body;
  // A UTF-8 byte order mark is no blank; left in place, it would hide a leading "<" or "{" from
  // the tests below.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  const auto first = std::find_if_not(rest.begin(), rest.end(), IsBlank);
  if (first == rest.end()) return BodyKind::kEmpty;
  for (const auto mark : kPageMarks) {
    if (HoldsIgnoringCase(rest, mark)) return BodyKind::kHtml;
  }
  // Comes after the page marks, because an HTML page usually starts with "<" too.
  if (*first == '<') return BodyKind::kXml;
  if (*first == '{' || *first == '[') return BodyKind::kJson;
  return BodyKind::kReportText;
}

std::string_view BodyKindWords(BodyKind kind) {
  switch (kind) {
    case BodyKind::kReportText: return "report text";
    case BodyKind::kEmpty: return "an empty answer";
    case BodyKind::kHtml: return "an HTML page";
    case BodyKind::kXml: return "XML";
    case BodyKind::kJson: return "JSON";
    case BodyKind::kBinary: return "binary data";
  }
  return {};
}

}  // namespace xav::import
