#pragma once
// Checks that a model value's encoded form decodes to the same value.
#include <gtest/gtest.h>

#include <Platform/JSON.hpp>

#include <string>

namespace PresentationModel {

template <class T>
void expectRoundTrip(const T& value) {
    const std::string text = encodeJSON(value).dump();
    SCOPED_TRACE(text);
    EXPECT_EQ(decodeJSON<T>(Platform::JSON::parse(text)), value);
}

}  // namespace PresentationModel
