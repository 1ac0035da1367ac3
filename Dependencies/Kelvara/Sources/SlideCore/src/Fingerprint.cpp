#include "SlideCore/Fingerprint.hpp"

#include <algorithm>
#include <cmath>

#include <Platform/Identity.hpp>
#include <Platform/Tasks.hpp>

#include "SlideCore/SlideError.hpp"

namespace SlideCore::Fingerprint {
namespace {

// The canonical copy is built in the sorted value type, whose objects keep
// their keys in order whatever order the encoder wrote them in. The JSON
// writer would turn a non-finite number into null, which would make infinity
// and NaN the same fingerprint as an absent value.
using SortedValue = Platform::JSON::Value;

SortedValue canonicalCopy(const JSONValue& json) {
    if (json.is_number_float()) {
        const double number = json.get<double>();
        if (std::isnan(number)) return "NaN";
        if (std::isinf(number)) return number > 0 ? "+Infinity" : "-Infinity";
        return number;
    }
    if (json.is_array()) {
        SortedValue array = SortedValue::array();
        for (const JSONValue& element : json) array.push_back(canonicalCopy(element));
        return array;
    }
    if (json.is_object()) {
        SortedValue object = SortedValue::object();
        for (const auto& [key, element] : json.items()) object[key] = canonicalCopy(element);
        return object;
    }
    return SortedValue(json);  // a scalar: null, boolean, integer or string
}

}  // namespace

std::string hash(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t blocksPerCheck = 1'024;
    constexpr std::size_t step = blocksPerCheck * 64;
    Platform::SHA256 sha;
    for (std::size_t offset = 0; offset < bytes.size(); offset += step) {
        Platform::checkCancellation();
        sha.update(bytes.subspan(offset, std::min(step, bytes.size() - offset)));
    }
    Platform::checkCancellation();
    const auto digest = sha.finish();
    return Platform::SHA256::hex(digest);
}

std::string canonicalJSON(const JSONValue& json) {
    try {
        return canonicalCopy(json).dump();
    } catch (const nlohmann::json::type_error&) {
        throw SlideError::invalidModel("UTF-8でない文字列は指紋にできません");
    }
}

}  // namespace SlideCore::Fingerprint
