#include <Tavolin/collection/AssetThumbnails.hpp>

#include "../AssetFiles.hpp"

#include <OOXMLCore/ZipArchive.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/Text.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QObject>
#include <QPointer>

#include <array>
#include <string_view>

namespace Tavolin::AssetThumbnails {

namespace {

// The picture formats a package may carry that Qt decodes, best first; Office's metafiles are not among them.
constexpr std::array<std::string_view, 3> decodedExtensions{"png", "jpeg", "jpg"};
constexpr std::string_view entryPrefix = "docprops/thumbnail.";

// Two workers: pictures arrive in parallel, while a full collection never holds more than two packages in memory.
Platform::ThreadPool& workers() {
    static Platform::ThreadPool pool(2);
    return pool;
}

std::optional<std::string> entryOf(const OOXMLCore::ZipArchive& archive) {
    for (const auto extension : decodedExtensions)
        for (const auto& [name, entry] : archive.entries()) {
            const std::string lower = Platform::asciiLowercased(name);
            if (lower.starts_with(entryPrefix) && lower.substr(entryPrefix.size()) == extension) return name;
        }
    return std::nullopt;
}

std::optional<OOXMLCore::ZipArchive> openPackage(const std::filesystem::path& package) {
    try {
        return OOXMLCore::ZipArchive(AssetFiles::readRegularFile(package, packageSizeLimit));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> thumbnailEntry(const std::filesystem::path& package) {
    const auto archive = openPackage(package);
    return archive ? entryOf(*archive) : std::nullopt;
}

std::optional<QImage> decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || std::int64_t{size.width()} * size.height() > pixelLimit)
        return std::nullopt;
    if (size.width() > maxWidth || size.height() > maxHeight)
        reader.setScaledSize(size.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QImage> read(const std::filesystem::path& package) {
    const auto archive = openPackage(package);
    if (!archive) return std::nullopt;
    const auto entry = entryOf(*archive);
    if (!entry) return std::nullopt;
    try {
        const auto bytes = archive->read(*entry, entrySizeLimit);
        return decode(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void load(const std::filesystem::path& package, QObject* context, std::function<void(std::optional<QImage>)> done) {
    QPointer<QObject> receiver(context);
    workers().submit([package, receiver, done = std::move(done)] {
        auto image = read(package);
        auto* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [receiver, done, image = std::move(image)] {
                if (receiver) done(image);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace Tavolin::AssetThumbnails
