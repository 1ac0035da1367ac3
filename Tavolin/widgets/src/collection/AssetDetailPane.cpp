/*
 * Shows a single asset: picture, name, kind, size, date, a macro note and the buttons that act on
 * it. The constructor builds the widgets without content, and showAsset() fills them and keeps its
 * own copy of the asset in asset_. A click goes through addButton()'s handler, which passes that
 * kept asset on to a method of the page, so the pane itself changes no asset. When the model's
 * favourites change, the pane runs showAsset() again on the asset it already holds.
 */
#include <TavolinWidgets/collection/AssetDetailPane.hpp>

#include "../UIText.hpp"

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/collection/AssetThumbnail.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

// Plain text, so that a value containing something like "<b>" is shown as typed instead of being
// rendered as rich text.
QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

AssetDetailPane::AssetDetailPane(AssetLibraryPage& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName("assetDetail");
    auto* layout = Layouts::column(this, 18, Margins::page);

    thumbnail_ = new AssetThumbnail(this);
    thumbnail_->setObjectName("assetDetailThumbnail");
    thumbnail_->setFixedHeight(200);
    thumbnail_->setBackground(12, 0.3);
    layout->addWidget(thumbnail_);

    name_ = new QLabel(this);
    name_->setObjectName("assetDetailName");
    name_->setTextFormat(Qt::PlainText);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    name_->setWordWrap(true);
    name_->setFont(FormStyle::scaledFont(*name_, 1.4, QFont::Bold));
    layout->addWidget(name_);

    kind_ = valueLabel(this);
    size_ = valueLabel(this);
    modified_ = valueLabel(this);
    // The first entry names std::pair so that the list has an element type; the braced entries
    // after it convert to that type.
    for (auto [title, value] : {std::pair{"Kind", kind_}, {"File Size", size_}, {"Modified", modified_}}) {
        auto* row = new LabeledRow(title, value, this);
        row->layout()->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
    }

    // Built once with a fixed text; showAsset() only shows or hides it, depending on whether the
    // asset is macro-enabled.
    macroNote_ = new QWidget(this);
    macroNote_->setObjectName("assetMacroNote");
    auto* note = Layouts::row(macroNote_);
    auto* noteIcon = new QLabel(macroNote_);
    noteIcon->setPixmap(symbolIcon(AssetDetail::macroSymbol).pixmap(14, 14));
    note->addWidget(noteIcon);
    auto* noteText = new QLabel(AssetDetail::macroNote, macroNote_);
    noteText->setFont(FormStyle::captionFont(*noteText));
    noteText->setForegroundRole(QPalette::PlaceholderText);
    note->addWidget(noteText, 1);
    layout->addWidget(macroNote_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    QPushButton* exportButton =
        addButton(AssetLibraryPage::exportTitle, "square.and.arrow.up", &AssetLibraryPage::exportAsset);
    exportButton->setDefault(true);
    layout->addWidget(exportButton);
    inspect_ = addButton(AssetLibraryPage::inspectTitle, "doc.text.magnifyingglass", &AssetLibraryPage::inspect);
    layout->addWidget(inspect_);
    // This title is only a starting value: showAsset() replaces it with the one that fits the
    // asset's favourite state.
    favorite_ = addButton(AssetDetail::addFavoriteTitle, "star", &AssetLibraryPage::toggleFavorite);
    // Overrides the name addButton() derived from the title, because this button's title changes
    // while its object name has to stay the same.
    favorite_->setObjectName("assetFavorite");
    layout->addWidget(favorite_);
    auto* pair = Layouts::row(nullptr);
    pair->addWidget(addButton("Rename", nullptr, &AssetLibraryPage::rename));
    pair->addWidget(addButton(AssetLibraryPage::duplicateTitle, nullptr, &AssetLibraryPage::duplicate));
    pair->addStretch(1);
    layout->addLayout(pair);
    layout->addWidget(addButton(AssetLibraryPage::revealTitle, nullptr, &AssetLibraryPage::reveal));
    layout->addWidget(addButton(AssetLibraryPage::deleteTitle, nullptr, &AssetLibraryPage::deleteAsset));
    layout->addStretch(1);

    // The favourite button's title follows the model.
    connect(&page_.model(), &AssetLibraryModel::favoritesChanged, this, [this] {
        if (asset_) showAsset(*asset_);
    });
}

// Makes a button whose click calls the given page method with the shown asset; without an asset
// the click does nothing. The caller places the button in a layout. A null symbol means no icon,
// and the title also serves as the object name.
QPushButton* AssetDetailPane::addButton(const char* title, const char* symbol,
                                        void (AssetLibraryPage::*action)(const OfficeAsset&)) {
    auto* button = new QPushButton(literal(title), this);
    button->setObjectName(title);
    if (symbol) button->setIcon(symbolIcon(symbol));
    // Maximum keeps the button from growing beyond its size hint, so it does not stretch across
    // the column.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [this, action] {
        // The page's action may rebuild the list and with it this pane: act on a copy.
        if (!asset_) return;
        const OfficeAsset asset = *asset_;
        std::invoke(action, page_, asset);
    });
    return button;
}

// Call this again whenever the asset or its favourite state changes: the texts are computed here
// and nothing else refreshes them. The copy in asset_ is what the buttons act on, so it is
// replaced together with the visible values.
void AssetDetailPane::showAsset(const OfficeAsset& asset) {
    asset_ = asset;
    const auto detail = AssetDetail::of(asset, page_.model().favorites());
    thumbnail_->setAsset(asset);
    name_->setText(text(detail.displayName));
    kind_->setText(text(detail.kind));
    size_->setText(text(detail.sizeText));
    modified_->setText(text(detail.modifiedText));
    macroNote_->setVisible(detail.macroEnabled);
    inspect_->setVisible(detail.opensInInspector);
    favorite_->setText(text(detail.favoriteTitle()));
}

}  // namespace TavolinWidgets
