#include "convert/context.h"

#include <utility>

namespace xav {

ConversionContext::ConversionContext(const ConversionServices& services, std::string capture_file_name,
                                     Configuration configuration)
    : services(services),
      capture_file_name(std::move(capture_file_name)),
      configuration(std::move(configuration)),
      lines(services.view),
      pre_decoder(lines, stations, services.clock, services.random),
      report(services.files, services.clock, services.view, this->capture_file_name, this->configuration) {}

}  // namespace xav
