/*
 * Wires one conversion's parts together and sends kept lines and headings alike through one
 * store-and-echo path.
 */
#include "convert/context.h"

#include <utility>

namespace xav {

// Members initialize in declaration order, so stations exists before pre_decoder refers to it;
// this-> reaches the members, since the parameters of those names are already moved from.
ConversionContext::ConversionContext(const ConversionServices& services, std::string capture_file_name,
                                     Configuration configuration)
    : services(services),
      capture_file_name(std::move(capture_file_name)),
      configuration(std::move(configuration)),
      pre_decoder([this](std::string text) { StoreLine(std::move(text)); }, stations, services.clock, services.random),
      report(services.files, services.clock, services.view, this->capture_file_name, this->configuration) {}

void ConversionContext::StoreLine(std::string text) {
  lines.Store(std::move(text));
  if (const std::string& stored = lines.entries().back().text; !stored.empty()) services.view.LineEchoed(stored);
}

}  // namespace xav
