#pragma once
// What the detail pane of the collection page shows of one asset: its names,
// kind, size and date as texts, whether it is a macro-enabled template, whether
// the inspector opens it, and the title of its favourite button.
#include <QLocale>

#include <set>
#include <string>

#include <Tavolin/OfficeAsset.hpp>

namespace Tavolin {

struct AssetDetail {
    static constexpr const char* macroNote = "Macro-enabled template";
    static constexpr const char* macroSymbol = "doc.badge.gearshape";
    static constexpr const char* addFavoriteTitle = "Add Favorite";
    static constexpr const char* removeFavoriteTitle = "Remove Favorite";
    static constexpr const char* unknownDate = "\u2014";

    /// The file name without its extension.
    std::string displayName;
    std::string fileName;
    /// "PowerPoint", "Word", "Excel" or "Office Theme".
    std::string kind;
    /// Decimal units, as a file manager writes sizes.
    std::string sizeText;
    /// The date alone, in the locale's long form; a dash when the file system gave none.
    std::string modifiedText;
    /// potm, dotm or xltm, in any case.
    bool macroEnabled = false;
    /// PowerPoint templates open in the inspector.
    bool opensInInspector = false;
    bool favorite = false;

    /// "Remove Favorite" for a favourite, else "Add Favorite".
    const char* favoriteTitle() const { return favorite ? removeFavoriteTitle : addFavoriteTitle; }

    static AssetDetail of(const OfficeAsset& asset, const std::set<std::string>& favorites,
                          const QLocale& locale = QLocale());

    friend bool operator==(const AssetDetail&, const AssetDetail&) = default;
};

/// The row's kind line: the kind, a middle dot and the extension in capitals ("PowerPoint · POTX").
std::string kindLine(const OfficeAsset& asset);

}  // namespace Tavolin
