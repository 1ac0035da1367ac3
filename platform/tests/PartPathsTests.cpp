#include <Platform/PartPaths.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Platform::PartPaths::Failure;
using Platform::PartPaths::resolve;

TEST(PartPaths, ResolvesTargetsAgainstTheirSourcePart) {
    const struct {
        std::string target;
        std::string source;
        std::string path;                // when it resolves
        std::optional<Failure> failure;  // when it does not
    } cases[] = {
        {"../media/image1.png", "ppt/slides/slide1.xml", "ppt/media/image1.png", {}},
        {"/ppt/a.xml", "ppt/slides/slide1.xml", "ppt/a.xml", {}},
        {"slide2.xml#frag", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml", {}},
        {"./sub//x.xml", "ppt/slides/slide1.xml", "ppt/slides/sub/x.xml", {}},
        {"caf%C3%A9%20menu.xml", "ppt/slides/slide1.xml", "ppt/slides/caf\u00E9 menu.xml", {}},
        {"caf\u00E9.xml", "ppt/slides/slide1.xml", "ppt/slides/caf\u00E9.xml", {}},
        {"a.xml#broken%zz", "ppt/slides/slide1.xml", "ppt/slides/a.xml", {}},
        {"ppt/presentation.xml", "", "ppt/presentation.xml", {}},
        {"a.xml", "top.xml", "a.xml", {}},
        // A target escaping "/" is still relative: only a written "/" starts at the root.
        {"%2Fppt/a.xml", "ppt/slides/slide1.xml", "ppt/slides/ppt/a.xml", {}},
        {"../../../x.png", "ppt/slides/slide1.xml", "", Failure::escapesRoot},
        {"http://example.com/a.xml", "ppt/slides/slide1.xml", "", Failure::invalidCharacter},
        {"a.xml?q", "ppt/slides/slide1.xml", "", Failure::invalidCharacter},
        {"a\\b.xml", "ppt/slides/slide1.xml", "", Failure::invalidCharacter},
        {std::string("a\0b", 3), "ppt/slides/slide1.xml", "", Failure::invalidCharacter},
        {"a%3Fb.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a%23b.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a%2", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a%zz.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a%FF.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a%00.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"a\xFF.xml", "ppt/slides/slide1.xml", "", Failure::invalidEncoding},
        {"../..", "ppt/slides/slide1.xml", "", Failure::empty},
        {"/", "ppt/slides/slide1.xml", "", Failure::empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " from " + c.source);
        const auto resolution = resolve(c.target, c.source);
        EXPECT_EQ(resolution.failure, c.failure);
        EXPECT_EQ(resolution.path, c.path);
        EXPECT_EQ(static_cast<bool>(resolution), !c.failure);
    }
}

TEST(PartPaths, PercentDecodingRefusesBrokenEscapesAndBytes) {
    EXPECT_EQ(Platform::PartPaths::percentDecoded("50%25%20off"), "50% off");
    EXPECT_EQ(Platform::PartPaths::percentDecoded("%e2%82%ac"), "\u20AC");
    for (const char* broken : {"%", "%4", "%G0", "%C3", "%80"}) {
        SCOPED_TRACE(broken);
        EXPECT_EQ(Platform::PartPaths::percentDecoded(broken), std::nullopt);
    }
}

}  // namespace
