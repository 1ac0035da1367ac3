#pragma once

#include <OOXMLCore/ByteRange.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OOXMLCore::XMLElementScanner {

// The byte range of the first element whose open-element path ends with the
// given qualified names (from its "<" to after its end tag, or the empty-element
// tag itself). No value for an empty path or when that element is never closed.
std::optional<ByteRange> firstElement(const std::vector<std::string>& path, std::span<const std::uint8_t> bytes,
                                      std::string_view partPath);

// Decoded attributes of one candidate element: qualified name to value.
using AttributeMap = std::map<std::string, std::string>;
using AttributePredicate = std::function<bool(const AttributeMap&)>;

// The ranges of the elements whose local name is in names and whose attributes
// (only those named in decoding) satisfy the predicate (every element when it is
// empty). Elements inside a match are never matched, so results never nest.
std::vector<ByteRange> elements(const NameSet& names, std::span<const std::uint8_t> bytes, std::string_view partPath,
                                const NameSet& decoding = {}, const AttributePredicate& predicate = {});

}  // namespace OOXMLCore::XMLElementScanner
