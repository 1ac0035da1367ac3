/*
 * Prepares the display texts and flags for one Office asset, so a view needs no file or locale
 * logic. Kind and extension follow the asset's own rules, while size and date are formatted for
 * the given locale.
 */
#include <Tavolin/collection/AssetDetail.hpp>

#include <Tavolin/presentation/CountFormat.hpp>

#include <QDateTime>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

namespace Tavolin {

namespace {

constexpr std::array<std::string_view, 3> macroExtensions{"potm", "dotm", "xltm"};

std::string dateText(std::filesystem::file_time_type modified, const QLocale& locale) {
    // The smallest file time stands for "no date known" and is caught before the conversion below.
    if (modified == std::filesystem::file_time_type::min()) return AssetDetail::unknownDate;
    // The epoch of file_clock varies by platform, so the time moves to the system clock before Qt
    // reads it as milliseconds since 1970.
    const auto since = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    const QDate date = QDateTime::fromMSecsSinceEpoch(milliseconds).date();
    if (!date.isValid()) return AssetDetail::unknownDate;
    return locale.toString(date, QLocale::LongFormat).toStdString();
}

}  // namespace

AssetDetail AssetDetail::of(const OfficeAsset& asset, const std::set<std::string>& favorites, const QLocale& locale) {
    const std::string extension = lowerCaseExtension(asset.url);
    AssetDetail detail;
    detail.displayName = asset.baseName();
    detail.fileName = asset.fileName();
    detail.kind = asset.kind();
    detail.sizeText = formatByteCount(asset.size, locale);
    detail.modifiedText = dateText(asset.modified, locale);
    detail.macroEnabled = std::ranges::find(macroExtensions, extension) != macroExtensions.end();
    // Depends on the exact kind text in the asset table, which covers potx and potm; changing that
    // text would turn this flag off.
    detail.opensInInspector = detail.kind == "PowerPoint";
    // Favourites are matched by file name, not by full path.
    detail.favorite = favorites.contains(detail.fileName);
    return detail;
}

std::string kindLine(const OfficeAsset& asset) {
    std::string extension = asset.url.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return asset.kind() + " \u00B7 " + extension;
}

}  // namespace Tavolin
