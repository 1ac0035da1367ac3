// Preview and save over the real presentation adapter, on decks built in code.
#include <gtest/gtest.h>

#include <OOXMLCore/ZipArchive.hpp>
#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <set>

#include "../TestEnvironment.hpp"
#include "RepairDraftSamples.hpp"

namespace {

using namespace RepairSamples;
using namespace PresentationTestSupport;
using TavolinTesting::waitUntil;
using Bytes = std::vector<std::uint8_t>;

const std::string changedSentence =
    "This presentation changed after the preview. Preview the changes again before saving.";

/// Where an entry is stored: its local header, its data, and the end of its data.
struct StoredRange {
    std::size_t header, data, end;
};

StoredRange storedRange(const Bytes& package, const OOXMLCore::ZipArchive::Entry& entry) {
    const auto at = static_cast<std::size_t>(entry.localHeaderOffset);
    const std::size_t nameLength = package[at + 26] | (package[at + 27] << 8);
    const std::size_t extraLength = package[at + 28] | (package[at + 29] << 8);
    const std::size_t data = at + 30 + nameLength + extraLength;
    return {at, data, data + static_cast<std::size_t>(entry.compressedSize)};
}

/// Each entry's local header and data exactly as stored in the package.
std::map<std::string, Bytes> rawEntries(const std::filesystem::path& file) {
    const OOXMLCore::ZipArchive archive(Platform::readFile(file));
    const Bytes& package = *archive.source()->memory();
    std::map<std::string, Bytes> entries;
    for (const auto& [name, entry] : archive.entries()) {
        const auto range = storedRange(package, entry);
        entries[name] = Bytes(package.begin() + static_cast<std::ptrdiff_t>(range.header),
                              package.begin() + static_cast<std::ptrdiff_t>(range.end));
    }
    return entries;
}

class RepairedCopy : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        PresentationBuilder deck;
        deck.slides.push_back({.shapes = {ShapeSpec::textBox({RunSpec{.text = "Hello", .lang = "en-US"}})}});
        deck.slides.push_back(
            {.shapes = {ShapeSpec::textBox({RunSpec{.text = "\u3053\u3093\u306B\u3061\u306F", .lang = "ja-JP"}})}});
        source = deck.writeTo(folder / "Deck.pptx");
        model.setLanguageRules({languageRule("ja-JP", "en-US")});
    }

    bool run(const std::function<void()>& start) {
        start();
        return waitUntil([&] { return !model.isWorking(); });
    }

    std::filesystem::path source;
    RepairModel model;
};

TEST_F(RepairedCopy, OnlyThePatchedEntriesDiffer) {
    ASSERT_TRUE(run([&] { model.previewChanges(source); }));
    ASSERT_FALSE(model.lastError()) << *model.lastError();
    ASSERT_TRUE(model.preview());
    EXPECT_EQ(model.preview()->totalChanges(), 1);
    EXPECT_EQ(model.previewedFingerprint(), RepairModel::fingerprint(source));

    const auto destination = folder / RepairModel::suggestedCopyName(source);
    EXPECT_EQ(destination.filename(), "Deck (repaired).pptx");
    const Bytes original = Platform::readFile(source);
    ASSERT_TRUE(run([&] { model.save(source, destination); }));
    ASSERT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_EQ(model.savedCopyURL(), destination);
    EXPECT_EQ(Platform::readFile(source), original);

    const auto before = rawEntries(source);
    const auto after = rawEntries(destination);
    ASSERT_EQ(before.size(), after.size());
    std::set<std::string> differing;
    for (const auto& [name, bytes] : before)
        if (after.at(name) != bytes) differing.insert(name);
    EXPECT_EQ(differing, std::set<std::string>{"ppt/slides/slide2.xml"});
}

TEST_F(RepairedCopy, OneChangedByteBlocksTheSaveIdenticalBytesDoNot) {
    ASSERT_TRUE(run([&] { model.previewChanges(source); }));
    Bytes bytes = Platform::readFile(source);
    Platform::writeFileAtomically(source, bytes);
    ASSERT_TRUE(run([&] { model.save(source, folder / "same.pptx"); }));
    EXPECT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_TRUE(std::filesystem::exists(folder / "same.pptx"));

    // One byte inside the first slide's stored data; the package still opens.
    const OOXMLCore::ZipArchive archive(bytes);
    bytes[storedRange(bytes, archive.entries().at("ppt/slides/slide1.xml")).data + 2] ^= 0x01;
    Platform::writeFileAtomically(source, bytes);
    ASSERT_TRUE(run([&] { model.save(source, folder / "changed.pptx"); }));
    EXPECT_EQ(model.lastError(), changedSentence);
    EXPECT_FALSE(std::filesystem::exists(folder / "changed.pptx"));
    EXPECT_EQ(model.savedCopyURL(), folder / "same.pptx");
}

// A deck old enough to be read in place from its file, and whose fingerprint is remembered under
// the file's identity: a byte changed in place still blocks the save, whatever was remembered.
TEST_F(RepairedCopy, AnOlderSourceChangedInPlaceBlocksTheSave) {
    const auto age = [this](std::chrono::minutes minutes) {
        std::filesystem::last_write_time(source, std::filesystem::file_time_type::clock::now() - minutes);
    };
    age(std::chrono::minutes(2));
    ASSERT_TRUE(run([&] { model.previewChanges(source); }));
    ASSERT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_EQ(model.previewedFingerprint(), Platform::SHA256::hex(Platform::SHA256::digestOfFile(source)));
    ASSERT_TRUE(run([&] { model.save(source, folder / "same.pptx"); }));
    ASSERT_FALSE(model.lastError()) << *model.lastError();
    EXPECT_EQ(rawEntries(folder / "same.pptx").size(), rawEntries(source).size());

    Bytes bytes = Platform::readFile(source);
    const OOXMLCore::ZipArchive archive(bytes);
    const auto at = storedRange(bytes, archive.entries().at("ppt/slides/slide1.xml")).data + 2;
    {
        std::fstream file(source, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(bytes[at] ^ 0x01));
    }
    age(std::chrono::minutes(1));
    ASSERT_TRUE(run([&] { model.save(source, folder / "changed.pptx"); }));
    EXPECT_EQ(model.lastError(), changedSentence);
    EXPECT_FALSE(std::filesystem::exists(folder / "changed.pptx"));
}

TEST_F(RepairedCopy, TheSourceIsNeverTheDestination) {
    ASSERT_TRUE(run([&] { model.previewChanges(source); }));
    const Bytes original = Platform::readFile(source);
    ASSERT_TRUE(run([&] { model.save(source, folder / "." / "Deck.pptx"); }));
    EXPECT_EQ(model.lastError(),
              "This presentation could not be saved: Tavolin does not write over the presentation it read \u2014 "
              "choose another name.");
    EXPECT_EQ(Platform::readFile(source), original);
}

TEST(RepairCopyName, SuggestedNames) {
    const struct {
        const char* source;
        const char* name;
    } cases[] = {
        {"/decks/Quarterly Review.pptx", "Quarterly Review (repaired).pptx"},
        {"/decks/Budget.final.POTM", "Budget.final (repaired).POTM"},
        {"/decks/Notes", "Notes (repaired).pptx"},
    };
    for (const auto& test : cases) EXPECT_EQ(RepairModel::suggestedCopyName(test.source), test.name);
}

}  // namespace
