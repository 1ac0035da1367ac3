// Pictures of collection files: read from the package's own picture entry
// within every cap, and delivered only to the row or view still showing the
// file they were asked for.
#include <Tavolin/collection/AssetRowModel.hpp>
#include <Tavolin/collection/AssetThumbnailLoader.hpp>
#include <Tavolin/collection/AssetThumbnails.hpp>

#include "../TestEnvironment.hpp"

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace Tavolin;
using OOXMLTestSupport::Bytes;
using OOXMLTestSupport::PackageBuilder;

// Encodes a picture of one colour at the given size; `format` is Qt's name for the encoding, such
// as "PNG" or "JPEG".
std::string encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A real PNG whose header claims another size, its checksum mended so the header reads as sound.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    // Only the header is changed: the image data still belongs to an 8 by 8 picture.
    std::string png = encoded({8, 8}, "PNG");
    // Writes four bytes with the highest first, as PNG stores its numbers: 20000 becomes 00 00 4E
    // 20.
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    // The 8-byte signature, the 4-byte length and the 4-byte chunk type put the width at 16 and
    // the height at 20. The checksum at 29 covers bytes 12 to 28, the type and the 13 header
    // bytes, so it has to be computed after both sizes are written.
    put(16, width);
    put(20, height);
    put(29, OOXMLTestSupport::crc32(Bytes(png.begin() + 12, png.begin() + 29)));
    return png;
}

// Binary mode keeps the bytes as they are on every platform. The temporary stream closes at the
// end of the statement, so the file is complete when the function returns.
void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AssetThumbnailsTest : public TavolinTesting::TemporaryFolderTest {};

TEST_F(AssetThumbnailsTest, ThePackagesOwnPictureIsReadWithinItsCaps) {
    struct Case {
        const char* name;
        PackageBuilder package;
        std::optional<QSize> expected;
    };
    // The entry holds 100 bytes but declares 2147483647 once unpacked, so the declared size alone
    // must be enough to refuse it.
    OOXMLTestSupport::EntrySpec inflatesTooLarge{
        .name = "docProps/thumbnail.png", .content = {}, .uncompressedSize = 0x7FFFFFFF};
    inflatesTooLarge.content.assign(100, 0);
    // An empty `expected` means that no picture may come back. The large JPEG is halved: 2400 by
    // 1200 fits into 1200 by 800 at the smaller factor, 0.5, which gives 1200 by 600. The claimed
    // header stands for 20000 times 20000 pixels.
    const Case cases[] = {
        {"a PNG", PackageBuilder().add("docProps/thumbnail.png", encoded({300, 200}, "PNG")), QSize(300, 200)},
        {"a large JPEG, scaled to fit 1200 by 800",
         PackageBuilder().add("docProps/thumbnail.jpeg", encoded({2400, 1200}, "JPEG")), QSize(1200, 600)},
        {"the name in another case", PackageBuilder().add("DocProps/Thumbnail.JPG", encoded({64, 48}, "JPEG")),
         QSize(64, 48)},
        {"a metafile beside a PNG",
         PackageBuilder().add("docProps/thumbnail.wmf", "wmf").add("docProps/thumbnail.png", encoded({40, 30}, "PNG")),
         QSize(40, 30)},
        {"only a metafile", PackageBuilder().add("docProps/thumbnail.wmf", "wmf"), std::nullopt},
        {"no picture", PackageBuilder().add("ppt/presentation.xml", "<p/>"), std::nullopt},
        {"a picture elsewhere", PackageBuilder().add("ppt/media/thumbnail.png", encoded({8, 8}, "PNG")), std::nullopt},
        {"bytes that are no picture", PackageBuilder().add("docProps/thumbnail.jpeg", "thumbnail-bytes"), std::nullopt},
        {"a header claiming 400 million pixels",
         PackageBuilder().add("docProps/thumbnail.png", pngClaiming(20000, 20000)), std::nullopt},
        {"an entry declaring 2 GB", PackageBuilder().add(inflatesTooLarge), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so nothing may be remembered by path between reads.
        const fs::path file = folder / "Deck.potx";
        write(file, c.package.build());
        const auto started = std::chrono::steady_clock::now();
        const auto image = AssetThumbnails::read(file);
        // The time limit matters most for the last two cases, which should be turned away by their
        // claimed sizes instead of being unpacked or decoded.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        ASSERT_EQ(image.has_value(), c.expected.has_value());
        if (image) {
            EXPECT_EQ(image->size(), *c.expected);
        }
    }
}

TEST_F(AssetThumbnailsTest, FilesThatAreNoPackageGiveNoPicture) {
    std::ofstream(folder / "Text.potx") << "not a zip";
    // A folder with a template's name must give no picture, just like a file that is missing or is
    // no ZIP.
    fs::create_directories(folder / "Folder.potx");
    for (const char* name : {"Text.potx", "Folder.potx", "Missing.potx"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AssetThumbnails::read(folder / name));
    }
}

TEST_F(AssetThumbnailsTest, LoadDeliversOnTheGUIThreadAndNotAfterItsContextIsGone) {
    const fs::path file = folder / "Deck.potx";
    write(file, PackageBuilder().add("docProps/thumbnail.png", encoded({30, 20}, "PNG")).build());
    std::optional<QImage> delivered;
    QObject context;
    AssetThumbnails::load(file, &context, [&](std::optional<QImage> image) { delivered = std::move(image); });
    // The callback arrives through the event loop, so the test has to keep it running.
    ASSERT_TRUE(TavolinTesting::waitUntil([&] { return delivered.has_value(); }));
    EXPECT_EQ(delivered->size(), QSize(30, 20));

    bool late = false;
    {
        QObject gone;
        // The context dies before the event loop runs again, so a finished load has nobody left to
        // deliver to. `late` is declared outside the block because the callback refers to it.
        AssetThumbnails::load(file, &gone, [&](std::optional<QImage>) { late = true; });
    }
    // Something that must not happen cannot be waited for, so the loop runs for a fixed 300 ms.
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(late);
}

/// A loader whose pictures arrive when the test says.
struct HeldLoads {
    struct Load {
        fs::path url;
        std::function<void(std::optional<QImage>)> done;
    };
    // In order of request, so a test answers the first with loads[0] and can answer them out of
    // turn.
    std::vector<Load> loads;

    // The returned function keeps a pointer to this object, so the HeldLoads must outlive whatever
    // uses it. It ignores the context object, which leaves dropping outdated pictures to the class
    // under test.
    AssetRowModel::ThumbnailLoader loader() {
        return [this](const fs::path& url, QObject*, std::function<void(std::optional<QImage>)> done) {
            loads.push_back({url, std::move(done)});
        };
    }
    // The width serves as a label: it tells which answer ended up being shown.
    static QImage picture(int width) { return QImage(width, 10, QImage::Format_RGB32); }
};

TEST(AssetThumbnailLoader, APictureOfAnEarlierRequestOrAfterCancelIsDropped) {
    HeldLoads held;
    AssetThumbnailLoader loader(held.loader());
    QSignalSpy changes(&loader, &AssetThumbnailLoader::thumbnailChanged);
    loader.request("/c/Old.potx");
    loader.request("/c/New.potx");
    ASSERT_EQ(held.loads.size(), 2u);
    // The answer for Old arrives after New was requested, so it must neither show nor signal a
    // change. Only the second answer does, hence the count of one below.
    held.loads[0].done(HeldLoads::picture(1));
    EXPECT_TRUE(loader.thumbnail().isNull());
    held.loads[1].done(HeldLoads::picture(2));
    EXPECT_EQ(loader.thumbnail().width(), 2);
    EXPECT_EQ(changes.count(), 1);

    loader.request("/c/New.potx");  // shown again: the picture goes until it arrives anew
    EXPECT_TRUE(loader.thumbnail().isNull());
    loader.cancel();
    // Cancelling cannot take back a load already under way; its answer still comes and has to be
    // ignored.
    held.loads[2].done(HeldLoads::picture(3));
    EXPECT_TRUE(loader.thumbnail().isNull());
}

TEST_F(AssetThumbnailsTest, RowsAskForTheirPictureWhenDrawnAndDropPicturesOfAnEarlierList) {
    for (const char* name : {"A.potx", "B.thmx"}) std::ofstream(folder / name) << name;
    AssetLibraryModel model(folder);
    model.reload();
    HeldLoads held;
    AssetRowModel rows(model, held.loader());
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0), Qt::DisplayRole).toString(), "A");
    EXPECT_EQ(rows.data(rows.index(0), AssetRowModel::kindLineRole).toString(), "PowerPoint \u00B7 POTX");
    EXPECT_EQ(rows.data(rows.index(1), AssetRowModel::symbolRole).toString(), "paintpalette");
    EXPECT_TRUE(held.loads.empty());  // nothing is read before a row is drawn

    // The first draw starts the load and shows nothing yet; the second finds it under way and must
    // not start another.
    EXPECT_TRUE(rows.data(rows.index(0), Qt::DecorationRole).value<QImage>().isNull());
    rows.data(rows.index(0), Qt::DecorationRole);  // asked once per row
    ASSERT_EQ(held.loads.size(), 1u);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    held.loads[0].done(HeldLoads::picture(7));
    // The arriving picture is announced through dataChanged, which is what makes a view draw the
    // row again.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rows.data(rows.index(0), Qt::DecorationRole).value<QImage>().width(), 7);

    rows.data(rows.index(1), Qt::DecorationRole);
    ASSERT_EQ(held.loads.size(), 2u);
    model.setQuery("b");  // the list changes before B's picture arrives
    ASSERT_EQ(rows.rowCount(), 1);
    // B has moved from row 1 to row 0. Its earlier answer is dropped although the file is the
    // same, because it belongs to the list before the search.
    held.loads[1].done(HeldLoads::picture(9));
    // This draw is also what starts the third load checked next.
    EXPECT_TRUE(rows.data(rows.index(0), Qt::DecorationRole).value<QImage>().isNull());
    ASSERT_EQ(held.loads.size(), 3u);  // the new list asks afresh
    held.loads[2].done(HeldLoads::picture(11));
    EXPECT_EQ(rows.data(rows.index(0), Qt::DecorationRole).value<QImage>().width(), 11);

    // An item with nothing but its url is enough to toggle a favorite. The row then reports it
    // both through its own role and at the end of the text read to screen reader users.
    model.toggleFavorite({.url = folder / "B.thmx"});
    EXPECT_TRUE(rows.data(rows.index(0), AssetRowModel::favoriteRole).toBool());
    EXPECT_EQ(rows.data(rows.index(0), Qt::AccessibleTextRole).toString(), "B, Office Theme \u00B7 THMX, Favorite");
}

}  // namespace
