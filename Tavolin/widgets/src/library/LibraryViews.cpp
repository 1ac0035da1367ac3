/*
 * Provides the widgets that a scheme page is put together from: a connect view with a folder
 * picker, the header, the restart notice, the extras button, the section for unreadable files and
 * the row context menu. Most texts and symbols come from LibraryViews, and fillMenu() turns its
 * command lists into menus. Only the connect view acts on the model, passing it the chosen folder;
 * the others show what they are handed or run the callbacks given to them.
 */
#include <TavolinWidgets/library/LibraryViews.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <TavolinWidgets/CommandMenu.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

LibraryConnectView::LibraryConnectView(LibraryModel& model, QWidget* parent)
    : UnavailableView(LibraryViews::connectSymbol, plainLabel(LibraryViews::connectTitle, nullptr),
                      LibraryViews::connectDescription, parent),
      model_(model) {
    setObjectName("libraryConnect");
    // A fixed width, so the wrapped lines get the height they need.
    setDescriptionWidth(460);
    auto* choose = new QPushButton(literal(LibraryViews::chooseFolderTitle), this);
    choose->setObjectName("chooseFolder");
    choose->setDefault(true);
    connect(choose, &QPushButton::clicked, this, &LibraryConnectView::choose);
    addButton(choose, 6);
}

QFileDialog* LibraryConnectView::picker() const {
    return picker_;
}

// Opens the picker without blocking: open() returns at once and the chosen folder arrives later
// through fileSelected. picker_ is set for as long as a picker is up, so a second click does
// nothing.
void LibraryConnectView::choose() {
    if (picker_) return;  // one picker at a time
    const auto suggested = model_.suggestedThemesFolder();
    // With no suggested folder the picker starts in the home folder.
    const QString start = suggested ? text(suggested->string()) : QDir::homePath();
    auto* dialog = new QFileDialog(this, text(LibraryViews::connectTitle), start);
    picker_ = dialog;
    dialog->setObjectName("folderPicker");
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The model keeps working after the picker is gone; nothing waits for it here.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        if (!folder.isEmpty()) model_.connect(std::filesystem::path(folder.toStdString()));
    });
    // finished comes after a choice and after a cancel, so the button can open a new picker either
    // way.
    connect(dialog, &QFileDialog::finished, this, [this] { picker_ = nullptr; });
    dialog->open();
}

RestartNoticeBanner::RestartNoticeBanner(QWidget* parent) : QWidget(parent) {
    setObjectName("restartNotice");
    auto* row = Layouts::row(this, 6, {8, 8, 8, 8});
    row->addStretch(1);
    auto* label = plainLabel(LibraryViews::restartNotice, this);
    label->setFont(FormStyle::captionFont(*label));
    // The symbol gets the height of a caption line, and the device pixel ratio is passed along so
    // that it stays sharp on high-density screens.
    const int side = QFontMetrics(label->font()).height();
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(LibraryViews::restartSymbol).pixmap(QSize(side, side), devicePixelRatioF()));
    row->addWidget(symbol);
    row->addWidget(label);
    row->addStretch(1);
}

void RestartNoticeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor yellow(0xFF, 0xCC, 0x00);
    yellow.setAlphaF(0.15f);
    painter.fillRect(rect(), yellow);
}

LibraryExtrasMenu::LibraryExtrasMenu(std::function<void()> showImporter,
                                     std::function<void(const std::filesystem::path&)> reveal, QWidget* parent)
    : QToolButton(parent) {
    setObjectName("libraryMore");
    setText(literal(LibraryViews::moreTitle));
    setIcon(symbolIcon(LibraryViews::moreSymbol));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // InstantPopup opens the menu as soon as the button is pressed, so the button needs no click
    // handler of its own.
    setPopupMode(QToolButton::InstantPopup);
    auto* items = new QMenu(this);
    items->setObjectName("libraryMoreMenu");
    fillMenu(*items, LibraryViews::libraryExtrasMenu(std::move(showImporter), std::move(reveal)));
    setMenu(items);
}

UnreadableFilesSection::UnreadableFilesSection(QWidget* parent) : QWidget(parent) {
    setObjectName("unreadableFiles");
    layout_ = Layouts::column(this, 4, {12, 10, 12, 10});
    auto* header = plainLabel(LibraryViews::unreadableHeader, this);
    header->setObjectName("unreadableHeader");
    header->setFont(FormStyle::captionFont(*header));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setForegroundRole(QPalette::PlaceholderText);
    layout_->addWidget(header);
    // Hidden until setFiles() has something to list.
    hide();
}

// Replaces the whole list. Deleting a row widget also takes it out of the layout, so repeated
// calls don't pile rows up below the header. An empty list hides the section, header included.
void UnreadableFilesSection::setFiles(const std::vector<Themes::UnreadableSchemeFile>& files) {
    for (QWidget* row : rows_) delete row;
    rows_.clear();
    const QColor orange(0xFF, 0x95, 0x00);
    for (const auto& file : LibraryViews::unreadableRows(files)) {
        auto* row = new QWidget(this);
        auto* line = Layouts::row(row, 6, {0, 2, 0, 2});
        const int side = QFontMetrics(font()).height();
        line->addWidget(tintedSymbolLabel(LibraryViews::unreadableSymbol, side, orange, row));
        auto* name = plainLabel(text(file.title), row);
        name->setObjectName("unreadableName");
        line->addWidget(name, 1);
        row->setToolTip(text(file.help));
        layout_->addWidget(row);
        rows_.append(row);
    }
    setVisible(!rows_.isEmpty());
}

QMenu* makeSchemeRowMenu(const LibraryViews::SchemeRowActions& actions, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("schemeRowMenu");
    // The menu deletes itself on closing, so a caller must not keep the pointer beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(*menu, LibraryViews::schemeRowMenu(actions));
    return menu;
}

LibraryPageHeader::LibraryPageHeader(const LibraryViews::PageHeader& header, QWidget* parent) : QWidget(parent) {
    setObjectName("libraryHeader");
    auto* row = Layouts::row(this, 18, Margins::page);
    row->addWidget(tintedSymbolLabel(header.symbol, 32, palette().color(QPalette::Highlight), this), 0,
                   Qt::AlignVCenter);
    // This column starts without a parent; addLayout() below puts it into the row, while the
    // labels belong to the header widget from the start.
    auto* column = Layouts::column(nullptr, 5);
    auto* title = plainLabel(header.title, this);
    title->setObjectName("libraryHeaderTitle");
    title->setFont(FormStyle::scaledFont(*title, 1.4, QFont::Bold));
    column->addWidget(title);
    auto* subtitle = plainLabel(header.subtitle, this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(subtitle);
    row->addLayout(column);
    row->addStretch(1);
}

}  // namespace TavolinWidgets
