/*
 * Draws the review rows of a repair and the report on a saved copy. Both views work the same way:
 * a model signal calls update, update compares the current values with those last shown, and on a
 * difference or the first call clearedContainer retires the old rows and supplies an empty
 * container to fill. Plain lines, lines inside disclosures and report lines all go through
 * reviewLineWidget and styledLabel, so they look alike. Clicks go back to the tab or out to the
 * desktop.
 */
#include <TavolinWidgets/repair/ReviewSectionView.hpp>

#include <Tavolin/repair/SiteListModel.hpp>
#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/FileManager.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/repair/SiteListView.hpp>
#include <TavolinWidgets/repair/SlideComparisonView.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

/// The desktop entry of the application "Open in PowerPoint" starts.
constexpr const char* presentationApplicationID = "com.microsoft.Powerpoint";

/// What a folded-out row shows sits this far in, under its title rather than its triangle.
constexpr int disclosureContentIndent = 22;

// The style picks both the widget class and its look: captionSecondary gives an elided label, the
// other styles a wrapping one. Colour and font are set afterwards through the QLabel base, which
// works for either.
QLabel* styledLabel(const std::string& value, ReviewStyle style, QWidget* parent) {
    QLabel* label = nullptr;
    if (style == ReviewStyle::captionSecondary) {
        // A part path: one line, shortened in the middle when it does not fit.
        auto* elided = new ElidedLabel(parent);
        elided->setFullText(QString::fromStdString(value));
        label = elided;
    } else {
        label = new QLabel(QString::fromStdString(value), parent);
        // QLabel guesses the format by default, so text that looks like markup would lose its
        // tags; plain text shows it as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    QPalette palette = label->palette();
    switch (style) {
        case ReviewStyle::plain:
            break;
        case ReviewStyle::secondary:
        case ReviewStyle::footnoteSecondary:
        case ReviewStyle::captionSecondary:
            palette.setColor(QPalette::WindowText, FormStyle::secondaryColor(*label));
            break;
        case ReviewStyle::warning:
        case ReviewStyle::footnoteWarning:
            palette.setColor(QPalette::WindowText, FormStyle::warningColor());
            break;
        case ReviewStyle::success:
            palette.setColor(QPalette::WindowText, QColor(0x28, 0x9a, 0x3c));
            break;
    }
    label->setPalette(palette);
    if (style == ReviewStyle::footnoteSecondary || style == ReviewStyle::footnoteWarning)
        label->setFont(FormStyle::scaledFont(*label, 0.92));
    if (style == ReviewStyle::captionSecondary) label->setFont(FormStyle::scaledFont(*label, 0.85));
    return label;
}

// A count at the trailing edge. The desktop's interface fonts draw their digits all of one width
// already; Qt 6.4 offers no switch for the font feature that would force it.
QLabel* trailingLabel(const std::string& value, QWidget* parent) {
    // Plain style turns word wrap on, which has to be undone here or a narrow row could break the
    // count over lines.
    auto* trailing = styledLabel(value, ReviewStyle::plain, parent);
    trailing->setWordWrap(false);
    trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return trailing;
}

// Takes the caller's pointer by reference: null on the first call, afterwards the container now on
// show. The old container leaves the layout at once, so the new one takes its place although the
// old object lives on until the event loop deletes it.
QWidget* clearedContainer(QVBoxLayout* layout, QWidget*& current, QWidget* owner) {
    // The old rows may be running the click that led here, so they go once it returns.
    if (current) {
        layout->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    current = new QWidget(owner);
    Layouts::column(current, 6, Margins::cardRow(8));
    layout->addWidget(current);
    return current;
}

}  // namespace

// An empty symbol or trailing value adds no widget. The text alone has a stretch of 1, so it takes
// the spare width and pushes the trailing value to the edge. Top alignment keeps icon and count on
// the first line when the text wraps.
QWidget* reviewLineWidget(const ReviewLine& line, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = Layouts::row(row, 6);
    if (!line.symbol.empty()) {
        auto* icon = new QLabel(row);
        icon->setPixmap(symbolIcon(line.symbol).pixmap(16, 16));
        icon->setAccessibleName({});  // the text says it all; readers skip the picture
        layout->addWidget(icon, 0, Qt::AlignTop);
    }
    layout->addWidget(styledLabel(line.text, line.style, row), 1);
    if (!line.trailing.empty()) {
        layout->addWidget(trailingLabel(line.trailing, row), 0, Qt::AlignTop);
    }
    return row;
}

ReviewSectionView::ReviewSectionView(ReviewTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
    setObjectName("reviewSection");
    layout_ = Layouts::column(this);
    connect(&tab_.page(), &RepairPageModel::changed, this, &ReviewSectionView::update);
    connect(&tab_.page().repair(), &RepairModel::previewedFingerprintChanged, this, &ReviewSectionView::update);
    // Signals report later changes only, so the first rows are drawn by hand.
    update();
}

void ReviewSectionView::update() {
    auto rows = tab_.rows();
    // The site lists follow the preview itself, which the rows do not hold.
    const auto& preview = tab_.page().repair().preview();
    // A redraw makes all rows new, which loses the state of the old disclosures and any comparison
    // already started, so a signal that changed nothing shown returns early. built_ lets the first
    // call through even when the rows are empty and equal the initial members.
    if (built_ && rows == shown_ && preview == sitesShown_) return;
    shown_ = std::move(rows);
    sitesShown_ = preview;
    built_ = true;
    QWidget* container = clearedContainer(layout_, rows_, this);
    for (const auto& row : shown_) container->layout()->addWidget(rowWidget(row, container));
}

// The null at the end is for a kind outside the cases; update adds the result to its layout as it
// comes, so a new kind needs its own case here.
QWidget* ReviewSectionView::rowWidget(const ReviewRow& row, QWidget* parent) {
    switch (row.kind) {
        case ReviewRow::Kind::line:
            return reviewLineWidget(row.line, parent);
        case ReviewRow::Kind::disclosure: {
            auto* details = new QWidget;
            auto* lines = Layouts::column(details, Spacing::standard, {disclosureContentIndent, 2, 0, 2});
            for (const auto& line : row.details) lines->addWidget(reviewLineWidget(line, details));
            auto* group = new DisclosureGroup(QString::fromStdString(row.line.text), details, parent);
            if (!row.line.trailing.empty()) {
                // The count sits at the trailing edge of the title line.
                auto* outer = new QWidget(parent);
                // Group and count share cell 0, 0 and so overlap: the group fills the cell while
                // the count sits in its top right corner, where it stays level with the title when
                // the details unfold below.
                auto* layout = new QGridLayout(outer);
                layout->setContentsMargins(0, 0, 0, 0);
                group->setParent(outer);
                layout->addWidget(group, 0, 0);
                layout->addWidget(trailingLabel(row.line.trailing, outer), 0, 0, Qt::AlignRight | Qt::AlignTop);
                return outer;
            }
            return group;
        }
        case ReviewRow::Kind::compareSlides: {
            // The comparison and its rendering start when the row is first unfolded.
            auto* content = new QWidget;
            content->setObjectName("compareSlides");
            auto* layout = Layouts::column(content, Spacing::standard, {disclosureContentIndent, 4, 0, 4});
            auto* group = new DisclosureGroup(ReviewTab::compareTitle, content, parent);
            // Unfolding again finds the view made the first time, so makeComparison runs once per
            // content widget. With content as the context object, the connection ends when content
            // is deleted.
            connect(group, &DisclosureGroup::expandedChanged, content, [this, content, layout](bool expanded) {
                if (expanded && !content->findChild<SlideComparisonView*>())
                    layout->addWidget(new SlideComparisonView(tab_.makeComparison(), content));
            });
            return group;
        }
        case ReviewRow::Kind::classifyList:
        case ReviewRow::Kind::changesList: {
            const bool classify = row.kind == ReviewRow::Kind::classifyList;
            // Rows of these two kinds presuppose a preview. The chosen site list is copied out of
            // it, an absent list becoming an empty one, and the copy is moved on, so the list
            // model does not share the preview's own.
            const auto& preview = *tab_.page().repair().preview();
            auto sites = (classify ? preview.unclassifiedSites : preview.typographySites)
                             .value_or(std::vector<PresentationModel::TypographySite>{});
            auto* model = new SiteListModel(tab_.page().repair(), std::move(sites),
                                            classify ? SiteListModel::Mode::classify : SiteListModel::Mode::exclude);
            return new DisclosureGroup(QString::fromStdString(row.line.text), new SiteListView(model, tab_), parent);
        }
        case ReviewRow::Kind::restoreButton: {
            auto* button = new QPushButton(QString::fromStdString(row.line.text), parent);
            button->setObjectName("restoreExcludedLocations");
            connect(button, &QPushButton::clicked, this, [this] { tab_.restoreExcludedLocations(); });
            auto* line = new QWidget(parent);
            auto* layout = Layouts::row(line);
            button->setParent(line);
            layout->addWidget(button);
            layout->addStretch(1);
            return line;
        }
    }
    return nullptr;
}

SavedReportView::SavedReportView(ReviewTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
    setObjectName("savedReport");
    layout_ = Layouts::column(this);
    connect(&tab_.page().repair(), &RepairModel::reportChanged, this, &SavedReportView::update);
    connect(&tab_.page().repair(), &RepairModel::savedCopyURLChanged, this, &SavedReportView::update);
    update();
}

void SavedReportView::update() {
    const auto& repair = tab_.page().repair();
    // rows_ serves as the built flag: null before the first call, and set from then on even when
    // there is no report to show. Report and copy have signals of their own, so both are compared.
    if (rows_ && shownReport_ == repair.report() && shownCopy_ == repair.savedCopyURL()) return;
    shownReport_ = repair.report();
    shownCopy_ = repair.savedCopyURL();
    QWidget* container = clearedContainer(layout_, rows_, this);
    // Without a report the container stays empty; with a report but no copy, the lines appear
    // without the name and the buttons.
    if (!shownReport_) return;
    for (const auto& line : savedReportLines(*shownReport_))
        container->layout()->addWidget(reviewLineWidget(line, container));
    if (!shownCopy_) return;

    auto* name = new QLabel(QString::fromStdString(shownCopy_->filename().string()), container);
    name->setObjectName("savedCopyName");
    name->setTextFormat(Qt::PlainText);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    container->layout()->addWidget(name);

    auto* actions = new QWidget(container);
    actions->setObjectName("savedCopyActions");
    auto* buttons = Layouts::row(actions);
    // The click handlers take their own copy of the path, because shownCopy_ is a member that a
    // later update overwrites.
    const auto copy = *shownCopy_;
    auto* reveal = new QPushButton(ReviewTab::showInFileManagerTitle, actions);
    connect(reveal, &QPushButton::clicked, this, [copy] { revealInFileManager(copy); });
    buttons->addWidget(reveal, 0, Qt::AlignVCenter);
    // Looked for once, when the row is built.
    if (const auto application = applicationFor(presentationApplicationID)) {
        auto* open = new QPushButton(ReviewTab::openInPresentationAppTitle, actions);
        connect(open, &QPushButton::clicked, this, [copy, app = *application] { openWithApplication(copy, app); });
        buttons->addWidget(open, 0, Qt::AlignVCenter);
    }
    auto* inspect = new QPushButton(ReviewTab::inspectCopyTitle, actions);
    inspect->setObjectName("inspectSavedCopy");
    connect(inspect, &QPushButton::clicked, this, [this] { tab_.inspectSavedCopy(); });
    buttons->addWidget(inspect, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    container->layout()->addWidget(actions);
}

}  // namespace TavolinWidgets
