#pragma once

#include <OOXMLCore/OOXMLError.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace OOXMLCoreTests {

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string textOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The detail of the malformedXML error that body throws for part, or a note that it did not.
inline std::string malformedDetail(const std::function<void()>& body, const std::string& part = "part.xml") {
    try {
        body();
    } catch (const OOXMLCore::OOXMLError& error) {
        EXPECT_EQ(error.kind(), OOXMLCore::OOXMLError::Kind::malformedXML);
        EXPECT_EQ(error.part(), part);
        return error.detail();
    }
    return "(no error)";
}

}  // namespace OOXMLCoreTests
