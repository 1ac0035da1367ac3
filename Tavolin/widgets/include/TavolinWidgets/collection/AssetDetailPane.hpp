#pragma once
// The detail pane of the collection page: the selected asset's picture, name,
// kind, size and date, the note of a macro-enabled template and the buttons
// that act on the file, each running the page's own action.
#include <QWidget>

#include <optional>

#include <Tavolin/collection/AssetDetail.hpp>
#include <Tavolin/collection/AssetLibraryPage.hpp>

class QLabel;
class QPushButton;

namespace TavolinWidgets {

class AssetThumbnail;
class LabeledRow;

class AssetDetailPane : public QWidget {
    Q_OBJECT

public:
    explicit AssetDetailPane(Tavolin::AssetLibraryPage& page, QWidget* parent = nullptr);

    /// Shows this asset; the picture is asked for again only when the file changed.
    void showAsset(const Tavolin::OfficeAsset& asset);
    const std::optional<Tavolin::OfficeAsset>& asset() const { return asset_; }

private:
    QPushButton* addButton(const char* title, const char* symbol,
                           void (Tavolin::AssetLibraryPage::*action)(const Tavolin::OfficeAsset&));

    Tavolin::AssetLibraryPage& page_;
    std::optional<Tavolin::OfficeAsset> asset_;
    AssetThumbnail* thumbnail_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* kind_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* modified_ = nullptr;
    QWidget* macroNote_ = nullptr;
    QPushButton* inspect_ = nullptr;
    QPushButton* favorite_ = nullptr;
};

}  // namespace TavolinWidgets
