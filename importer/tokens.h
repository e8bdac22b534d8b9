#pragma once
// Words of a report: runs of characters between spaces.
#include <string_view>
#include <vector>

namespace xav::import {

std::vector<std::string_view> SplitWords(std::string_view text);

}  // namespace xav::import
