#pragma once
// Helpers of the SVG tests: documents as bytes, the renderer's limits, and a
// check that a call fails with one SVGImageError.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <Orvessa/PresentationSVG/SVGImage.hpp>

namespace SVGTestSupport {

using Orvessa::PresentationSVG::SVGImageError;

inline std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline constexpr Orvessa::PresentationSVG::SVGParseOptions rendererLimits{4000000, 10000, 128, 100000};

/// A document with the SVG namespace on its root around `body`.
inline std::string document(std::string_view body, std::string_view rootAttributes = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(rootAttributes) + ">" + std::string(body) +
           "</svg>";
}

inline Orvessa::PresentationSVG::SVGImage parse(
    std::string_view text, const Orvessa::PresentationSVG::SVGParseOptions& options = rendererLimits) {
    return Orvessa::PresentationSVG::SVGImage::parse(bytes(text), options);
}

/// The error `call` throws, or a failure when it throws none.
inline testing::AssertionResult throwsError(const std::function<void()>& call, SVGImageError::Kind kind,
                                            std::string_view detail = "") {
    try {
        call();
    } catch (const SVGImageError& error) {
        if (error.kind() == kind && error.detail() == detail) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "threw " << error.what();
    }
    return testing::AssertionFailure() << "threw nothing";
}

inline testing::AssertionResult isInvalidGeometry(const std::function<void()>& call, std::string_view detail) {
    return throwsError(call, SVGImageError::Kind::invalidGeometry, detail);
}

inline testing::AssertionResult isLimitExceeded(const std::function<void()>& call, std::string_view detail) {
    return throwsError(call, SVGImageError::Kind::limitExceeded, detail);
}

}  // namespace SVGTestSupport
