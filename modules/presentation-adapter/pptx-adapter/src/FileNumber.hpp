#pragma once
// The number in a part's file name, as diagram data and drawing parts are paired by it.
#include <optional>
#include <string>
#include <string_view>

namespace PPTXAdapter {

// The first run of numeric characters (any script's digits and numerals) in the last path
// segment, as written: "ppt/diagrams/data03.xml" gives "03". None without such characters.
std::optional<std::string> fileNumber(std::string_view path);

}  // namespace PPTXAdapter
