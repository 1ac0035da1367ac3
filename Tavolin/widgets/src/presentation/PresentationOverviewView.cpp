/*
 * Shows the overview page as four boxes in one column: a header with the file name and two
 * buttons, the facts at a glance, the themes and the audit results. page_ supplies the data and
 * carries out the actions, while the widgets only display and forward. The connected model and
 * library signals lead to rebuild(), which deletes the content and runs the four build methods
 * again. Nothing in the boxes is updated in place, so state that must last, such as moreExpanded_,
 * has to live in the view.
 */
#include <TavolinWidgets/presentation/PresentationOverviewView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/DetailRowList.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/AuditStatusLabel.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include "../GroupedRebuild.hpp"
#include "../PlainLabel.hpp"
#include "../UIText.hpp"

#include <Tavolin/form/DetailRowModel.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

QLabel* textLabel(const std::string& value, QWidget* parent) {
    return plainLabel(text(value), parent);
}

// Sets a colour role and not a fixed colour, so the label keeps following the palette.
QLabel* secondaryTextLabel(const std::string& value, QWidget* parent) {
    auto* label = textLabel(value, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

PresentationOverviewView::PresentationOverviewView(InspectorModel& model, CommandRelay& relay, LibraryModel& library,
                                                   QWidget* parent)
    : QWidget(parent), model_(model), relay_(relay), page_(relay, model, library) {
    setObjectName("presentationOverview");
    setWindowTitle(PresentationOverview::navigationTitle);
    layout_ = Layouts::column(this);
    new GroupedRebuild(
        model_,
        {&InspectorModel::inventoryChanged, &InspectorModel::urlChanged, &InspectorModel::themesChanged,
         &InspectorModel::summaryChanged, &InspectorModel::auditChanged, &InspectorModel::hiddenSlidesChanged},
        this, [this] { rebuild(); });
    // The library is a sender of its own, outside the inspector's group above, and its signal runs
    // rebuild() directly.
    connect(&library, &LibraryModel::libraryChanged, this, &PresentationOverviewView::rebuild);
    rebuild();
}

void PresentationOverviewView::rebuild() {
    // The view keeps no other pointer into the old content, so there is nothing else to clear. A
    // new member that points into a box would have to be reset here.
    delete content_;
    if (!page_.showsForm()) {
        content_ = new PresentationEmptyView(relay_, this);
        layout_->addWidget(content_);
        return;
    }
    content_ = new QWidget(this);
    content_->setObjectName("overviewForm");
    auto* column = Layouts::pageColumn(content_);
    column->addWidget(buildHeader(content_));
    column->addWidget(buildGlance(content_));
    column->addWidget(buildThemes(content_));
    column->addWidget(buildAudit(content_));
    // Takes the spare height, so the boxes stay together at the top.
    column->addStretch(1);
    layout_->addWidget(content_);
}

// Sets the icon beside a column of file name, invitation and buttons. The box is a child of
// parent; placing it in the page is left to rebuild(), as with the other build methods.
QWidget* PresentationOverviewView::buildHeader(QWidget* parent) {
    auto* box = new FormSectionBox(parent);
    auto* row = new QWidget(box);
    auto* layout = Layouts::row(row, 20, {18, 12, 18, 12});
    auto* icon = new QLabel(row);
    icon->setPixmap(symbolIcon("doc.text.magnifyingglass").pixmap(42, 42));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    // Made without a parent and attached by addLayout() further down. The labels are given row as
    // their parent directly, so they do not depend on that step for an owner.
    auto* texts = Layouts::column(nullptr, 8);
    auto* name = textLabel(page_.fileName(), row);
    name->setObjectName("overviewFileName");
    name->setFont(FormStyle::scaledFont(*row, 1.4, QFont::Bold));
    name->setWordWrap(true);
    texts->addWidget(name);
    texts->addWidget(secondaryTextLabel(PresentationOverview::invitation, row));
    auto* buttons = Layouts::row(nullptr);
    auto* review = new QPushButton(literal(PresentationOverview::reviewTitle), row);
    review->setObjectName("reviewFindings");
    review->setDefault(true);
    connect(review, &QPushButton::clicked, this, [this] { page_.reviewFindings(); });
    auto* fonts = new QPushButton(literal(PresentationOverview::changeFontsTitle), row);
    fonts->setObjectName("changeAllFonts");
    connect(fonts, &QPushButton::clicked, this, [this] { page_.changeAllFonts(); });
    buttons->addWidget(review);
    buttons->addWidget(fonts);
    // Takes the rest of the width, so the two buttons are not spread across the row.
    buttons->addStretch(1);
    texts->addLayout(buttons);
    layout->addLayout(texts, 1);
    box->addRow(row);
    return box;
}

// The box is filled from atAGlance() at once, and the further rows go beneath it in a group that
// can be folded.
QWidget* PresentationOverviewView::buildGlance(QWidget* parent) {
    auto* box = new FormSectionBox(page_.atAGlance(), parent);
    box->setObjectName("atAGlance");
    // A child of the box, so it is deleted with the box at the next rebuild.
    auto* moreRows = new DetailRowModel(box);
    moreRows->setRows(page_.moreAboutThisFile().rows);
    auto* more = new DisclosureGroup(PresentationOverview::moreTitle, new DetailRowList(moreRows), box);
    more->setObjectName("moreAboutThisFile");
    more->setContentsMargins(8, 2, 0, 4);
    // Set before the signal is connected, so restoring the state is not reported back as a change
    // by the user.
    more->setExpanded(moreExpanded_);
    // Kept in the view because a rebuild replaces the group: without it, a group the user has
    // opened would lose that state at the next model change.
    connect(more, &DisclosureGroup::expandedChanged, this, [this](bool expanded) { moreExpanded_ = expanded; });
    box->addRow(more);
    return box;
}

// Adds one row for each theme, in the order of themeRows(). Without themes the box still gets its
// header and footer.
QWidget* PresentationOverviewView::buildThemes(QWidget* parent) {
    auto* box = new FormSectionBox(parent);
    box->setObjectName("themes");
    box->setHeader(PresentationOverview::themesHeader);
    box->setFooter(text(page_.themesFooter()));
    for (const auto& theme : page_.themeRows()) {
        auto* row = new QWidget(box);
        auto* layout = Layouts::row(row, Spacing::standard, Margins::cardRow(8));
        auto* names = Layouts::column(nullptr, 2);
        names->addWidget(textLabel(theme.themeName, row));
        auto* master = secondaryTextLabel(theme.masterLabel, row);
        master->setFont(FormStyle::captionFont(*row));
        names->addWidget(master);
        // The names take the spare width, which pushes the fonts and the install button to the
        // trailing side.
        layout->addLayout(names, 1);
        auto* fonts = Layouts::column(nullptr, 2);
        fonts->addWidget(textLabel(theme.headingFont, row), 0, Qt::AlignRight);
        fonts->addWidget(secondaryTextLabel(theme.bodyFont, row), 0, Qt::AlignRight);
        layout->addLayout(fonts);
        layout->addSpacing(12);
        auto* install = new QToolButton(row);
        // The buttons of all rows share this name, so findChild() by name returns just one of
        // them.
        install->setObjectName("installTheme");
        install->setIcon(symbolIcon("square.and.arrow.up"));
        install->setAutoRaise(true);
        install->setToolTip(PresentationOverview::installHelp);
        // Icon and tooltip are the same in each row, so the accessible name is taken from the
        // theme's own data.
        install->setAccessibleName(text(theme.installLabel));
        // Read once while the row is built, so a changed answer shows only after the next rebuild.
        install->setEnabled(page_.canInstall());
        // The index is copied because theme does not outlive the loop. The master is looked up at
        // the click, and if there is none for that index, nothing is installed.
        connect(install, &QToolButton::clicked, this, [this, index = theme.masterIndex] {
            if (const auto themes = page_.master(index)) page_.installTheme(*themes);
        });
        layout->addWidget(install);
        box->addRow(row);
    }
    return box;
}

// Adds a labelled status for each check in the order auditRows() gives. The labels hold the status
// they were built with, so a new result needs a rebuild.
QWidget* PresentationOverviewView::buildAudit(QWidget* parent) {
    auto* box = new FormSectionBox(parent);
    box->setObjectName("auditChecks");
    box->setHeader(PresentationOverview::auditHeader);
    for (const auto& row : page_.auditRows())
        box->addRow(new LabeledRow(text(row.label), new AuditStatusLabel(row.status), box));
    return box;
}

}  // namespace TavolinWidgets
