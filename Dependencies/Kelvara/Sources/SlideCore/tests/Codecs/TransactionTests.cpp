// Transactions: edit a copy, check its identities, encode it in the format the
// presentation had before the edit, and only then take the edited copy.
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/SlideError.hpp>

#include "../SlideErrorMatching.hpp"
#include "CodecFixtures.hpp"
#include "FakeCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

const WriteOptions transactionOptions(true, false);
const SlideError odpRefusal = SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です");

Slide bareSlide(CanonicalText id) {
    return Slide{.id = std::move(id)};
}

/// A registry like the standard one: pptx and pptm write, odp refuses. Counts writes.
class Registry {
public:
    Registry()
        : codecs_({fakeCodec(PresentationFormat::pptx, "pptx", [this](const std::string&) { ++writes; }),
                   fakeCodec(PresentationFormat::pptm, "pptm", [this](const std::string&) { ++writes; }),
                   fakeCodec(PresentationFormat::odp, "odp", [](const std::string&) { throw odpRefusal; })}) {}

    const CodecSet& codecs() const { return codecs_; }
    std::atomic<int> writes{0};

private:
    CodecSet codecs_;
};

TEST(Transaction, EncodesTheEditedCopyAndThenTakesIt) {
    Registry registry;
    Presentation presentation(Size::widescreen, {bareSlide("1")}, Metadata{});
    const WriteResult result = registry.codecs().transaction(presentation, transactionOptions, [](Presentation& copy) {
        copy.metadata.title = CanonicalText("Edited");
        copy.slides.push_back(bareSlide("2"));
    });
    EXPECT_EQ(textOf(*result.data), "pptx:Edited") << "a new presentation is encoded as pptx";
    EXPECT_EQ(presentation.metadata.title, CanonicalText("Edited"));
    EXPECT_EQ(presentation.slides.size(), 2u);

    // The format is fixed before the edit: a reader's hook run by the edit does not move it.
    Presentation readAsPPTM = presentationReadAs(PresentationFormat::pptm, {bareSlide("1")});
    const WriteResult fixed = registry.codecs().transaction(readAsPPTM, transactionOptions, [](Presentation& copy) {
        copy.preserve(*copy.storage, PresentationFormat::odp, {}, {}, {});
    });
    EXPECT_EQ(textOf(*fixed.data), "pptm:");
    EXPECT_EQ(readAsPPTM.sourceFormat(), PresentationFormat::odp);
}

TEST(Transaction, ChecksOnlyTheEditedCopysIdentities) {
    Registry registry;
    Presentation shared(Size::widescreen, {bareSlide("1"), bareSlide("1")}, Metadata{});
    registry.codecs().transaction(shared, transactionOptions, [](Presentation& copy) { copy.slides[1].id = "2"; });
    EXPECT_EQ(shared.slides[1].id, "2");
    EXPECT_EQ(registry.writes.load(), 1);

    struct Case {
        std::string what;
        std::function<void(Presentation&)> edit;
    };
    const std::vector<Case> cases = {
        {"ids left shared", [](Presentation&) {}},
        {"an id emptied", [](Presentation& copy) { copy.slides[0].id = ""; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Presentation presentation(Size::widescreen, {bareSlide("1"), bareSlide("1")}, Metadata{});
        EXPECT_EQ(slideErrorOf([&] { registry.codecs().transaction(presentation, transactionOptions, test.edit); }),
                  SlideError::invalidModel("空または重複したスライドID"));
        EXPECT_EQ(presentation.slides, (std::vector<Slide>{bareSlide("1"), bareSlide("1")}));
    }
    EXPECT_EQ(registry.writes.load(), 1) << "nothing encoded";
}

TEST(Transaction, AnyFailureLeavesThePresentationAsItWas) {
    Registry registry;
    const auto rename = [](Presentation& copy) { copy.metadata.title = CanonicalText("Edited"); };

    Presentation fresh(Size::widescreen, {bareSlide("1")}, Metadata{});
    EXPECT_THROW(registry.codecs().transaction(fresh, transactionOptions,
                                               [&](Presentation& copy) {
                                                   rename(copy);
                                                   throw std::runtime_error("edit failed");
                                               }),
                 std::runtime_error);
    EXPECT_EQ(fresh.metadata.title, std::nullopt);

    Presentation fromODP = presentationReadAs(PresentationFormat::odp, {bareSlide("1")});
    EXPECT_EQ(slideErrorOf([&] { registry.codecs().transaction(fromODP, transactionOptions, rename); }), odpRefusal);
    EXPECT_EQ(fromODP.metadata.title, std::nullopt);

    Presentation fromKeynote = presentationReadAs(PresentationFormat::keynote, {bareSlide("1")});
    EXPECT_EQ(slideErrorOf([&] { registry.codecs().transaction(fromKeynote, transactionOptions, rename); }),
              SlideError::noCodec(PresentationFormat::keynote));
    EXPECT_EQ(fromKeynote.metadata.title, std::nullopt);
    EXPECT_EQ(registry.writes.load(), 0);
}

TEST(Transaction, CancellationBeforeTheEditOrAfterTheWriteKeepsTheOriginal) {
    const Platform::CancellationToken token;
    const Platform::CancellationScope scope(token);
    const CodecSet cancelsWhileWriting(
        {fakeCodec(PresentationFormat::pptx, "pptx", [&](const std::string&) { token.cancel(); })});
    Presentation presentation(Size::widescreen, {bareSlide("1")}, Metadata{});
    EXPECT_THROW(
        cancelsWhileWriting.transaction(presentation, transactionOptions,
                                        [](Presentation& copy) { copy.metadata.title = CanonicalText("Edited"); }),
        Platform::CancellationError);
    EXPECT_EQ(presentation.metadata.title, std::nullopt);

    bool ran = false;
    EXPECT_THROW(cancelsWhileWriting.transaction(presentation, transactionOptions, [&](Presentation&) { ran = true; }),
                 Platform::CancellationError);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace SlideCore
