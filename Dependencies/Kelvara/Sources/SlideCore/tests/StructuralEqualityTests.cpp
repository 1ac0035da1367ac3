// Model values compare texts under canonical equivalence and reals numerically.
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

#include <gtest/gtest.h>

#include <SlideCore/CanonicalText.hpp>

namespace SlideCore {
namespace {

// "café" precomposed and with a combining acute accent.
const CanonicalText composed = "caf\u00E9";
// In UTF-8 this spelling takes 6 bytes and the composed one 5, so a comparison of bytes or lengths
// would call them different.
const CanonicalText decomposed = "cafe\u0301";

TEST(CanonicalText, ComposedAndDecomposedSpellingsAreEqualAndHashAlike) {
    EXPECT_EQ(composed, decomposed);
    // Unordered containers need this: keys that compare equal must have equal hashes, or a lookup
    // may search the wrong bucket.
    EXPECT_EQ(std::hash<CanonicalText>{}(composed), std::hash<CanonicalText>{}(decomposed));
    // The ordering is weak, not strong, because equivalent values can still be told apart through
    // str().
    EXPECT_EQ(composed <=> decomposed, std::weak_ordering::equivalent);
    EXPECT_NE(decomposed.str(), composed.str()) << "the bytes are kept as given";
    EXPECT_NE(CanonicalText("Caf\u00E9"), decomposed) << "letter case matters";
}

TEST(CanonicalText, MapsAndSetsFindEitherSpelling) {
    // The map finds the key through the ordering and the set below through the hash and equality,
    // so both routes are covered.
    std::map<CanonicalText, int> ordered{{composed, 1}};
    EXPECT_EQ(ordered.count(decomposed), 1u);
    std::unordered_set<CanonicalText> hashed{decomposed};
    EXPECT_EQ(hashed.count(composed), 1u);
}

// The shape every model value takes: defaulted equality over its fields.
struct Sample {
    CanonicalText name;
    double width = 0;
    std::optional<double> height;
    friend bool operator==(const Sample&, const Sample&) = default;
};

TEST(StructuralEquality, NotANumberNeverEqualsItselfAndTextsCompareCanonically) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Sample withNaN{composed, nan, std::nullopt};
    // The defaulted comparison goes field by field and takes no shortcut for an object compared
    // with itself, so one NaN makes it false.
    EXPECT_FALSE(withNaN == withNaN);
    const Sample withOptionalNaN{composed, 1, nan};
    // Two optionals that both hold a value compare those values, so a NaN inside one has the same
    // effect.
    EXPECT_FALSE(withOptionalNaN == withOptionalNaN);

    EXPECT_EQ((Sample{composed, 2, 3}), (Sample{decomposed, 2, 3}));
    EXPECT_NE((Sample{composed, 2, std::nullopt}), (Sample{composed, 2, 0})) << "absent differs from zero";
    // 0.0 and -0.0 differ in their bits but are equal as numbers.
    EXPECT_EQ((Sample{composed, 0.0, std::nullopt}), (Sample{composed, -0.0, std::nullopt}));
}

}  // namespace
}  // namespace SlideCore
