/*
 * Shows a repair page that is either an empty-state view or a scrolling form of sections with a
 * header, an action bar and a progress overlay. A RepairPageModel decides what is shown, and
 * update() carries its state into the widgets: once at the end of construction, then on the
 * model's change signal and when the report changes. Sections are built the first time they are
 * shown, kept in sections_ by kind, and afterwards hidden or shown again rather than rebuilt.
 * Typography rules and tidy-up settings go through tab_ and listen to their own models' signals.
 */
#include <TavolinWidgets/repair/PresentationRepairView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormNoteLabel.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/repair/ReviewSectionView.hpp>
#include <TavolinWidgets/repair/RuleRowsView.hpp>
#include <TavolinWidgets/repair/SharingSections.hpp>
#include <TavolinWidgets/repair/SlidesThemesSections.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TavolinWidgets {

using namespace Tavolin;

namespace {

// A line of a symbol and a wrapping text, as the banner and the action bar's status show them.
QWidget* symbolLine(const char* symbol, QLabel*& textLabel, QLabel** iconLabel, QWidget* parent) {
    // The text label is handed back through textLabel, for the caller to fill later; iconLabel may
    // be null when the icon will not change. Aligned to the top, the icon stays beside the first
    // line when the text wraps.
    auto* line = new QWidget(parent);
    auto* layout = Layouts::row(line, 8);
    auto* icon = new QLabel(line);
    icon->setPixmap(symbolIcon(symbol).pixmap(16, 16));
    layout->addWidget(icon, 0, Qt::AlignTop);
    textLabel = wrappedLabel({}, line);
    layout->addWidget(textLabel, 1);
    if (iconLabel) *iconLabel = icon;
    return line;
}

}  // namespace

// review_ is built from *model_, so model_ must stay declared before it in the class: members are
// initialized in the order of their declaration, not of this list.
PresentationRepairView::PresentationRepairView(InspectorModel& inspector, RepairModel& repair, StudioModel& studio,
                                               CommandRelay& relay, DestinationChooser chooseDestination,
                                               QWidget* parent)
    : QWidget(parent),
      model_(new RepairPageModel(inspector, repair, studio, relay, this)),
      tab_(inspector, repair),
      review_(*model_) {
    setObjectName("presentationRepair");
    setWindowTitle(RepairPageModel::navigationTitle);
    model_->chooseDestination = std::move(chooseDestination);
    auto* layout = Layouts::column(this);
    empty_ = new PresentationEmptyView(relay, this);
    layout->addWidget(empty_);
    buildPage();
    layout->addWidget(page_, 1);
    connect(model_, &RepairPageModel::changed, this, &PresentationRepairView::update);
    connect(&repair, &RepairModel::reportChanged, this, [this] {
        // The flag is set before update(), which reads it. A report that has gone clears it again,
        // so a reveal still waiting for its section is dropped.
        revealReport_ = model_->repair().report().has_value();
        update();
    });
    update();
}

// Gives null for a kind that was not built yet or is hidden at present. isHidden() asks about the
// box itself; isVisible() would also be false while the page or the window around it is not on
// screen.
FormSectionBox* PresentationRepairView::shownSection(RepairSectionKind kind) const {
    const auto found = sections_.find(kind);
    return found != sections_.end() && !found->second->isHidden() ? found->second : nullptr;
}

void PresentationRepairView::buildPage() {
    page_ = new QWidget(this);
    auto* layers = new QGridLayout(page_);
    layers->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page_);
    auto* column = Layouts::column(content, Spacing::flush);

    // The header and the form scroll; the action bar stays at the bottom.
    auto* scroller = scroller_ = new QScrollArea(content);
    scroller->setObjectName("repairScroller");
    // The scrolled widget follows the viewport's width, so that the wrapping labels wrap to it.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* scrolled = new QWidget(scroller);
    auto* stack = Layouts::column(scrolled, Spacing::flush);
    stack->addWidget(buildHeader(scrolled));
    auto* form = new QWidget(scrolled);
    form->setObjectName("repairForm");
    form_ = Layouts::pageColumn(form, Margins::pageBelowHeader);
    // This stretch stays last and holds the sections at the top of the page; update() inserts them
    // before it, counting from position 0.
    form_->addStretch(1);
    stack->addWidget(form, 1);
    scroller->setWidget(scrolled);
    column->addWidget(scroller, 1);
    column->addWidget(buildActionBar(content));

    layers->addWidget(content, 0, 0);
    overlay_ = buildOverlay(page_);
    // The overlay shares the grid cell of the content and, created after it, lies on top, so
    // showing it moves nothing on the page.
    layers->addWidget(overlay_, 0, 0);
}

QWidget* PresentationRepairView::buildHeader(QWidget* parent) {
    auto* outer = new QWidget(parent);
    auto* centring = Layouts::row(outer, Spacing::standard, Margins::page);
    auto* block = new QWidget(outer);
    block->setObjectName("repairHeader");
    block->setMaximumWidth(700);
    auto* layout = Layouts::column(block, 12);
    title_ = wrappedLabel({}, block);
    title_->setObjectName("repairTitle");
    title_->setFont(FormStyle::scaledFont(*title_, 1.5, QFont::Bold));
    layout->addWidget(title_);
    auto* subtitle = wrappedLabel(RepairPageModel::subtitle, block);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(subtitle);

    tabControl_ = new QWidget(block);
    tabControl_->setObjectName("repairTabs");
    tabControl_->setAccessibleName(RepairPageModel::tabControlLabel);
    auto* segments = Layouts::row(tabControl_, Spacing::flush);
    tabs_ = new QButtonGroup(tabControl_);
    tabs_->setExclusive(true);
    for (const auto& info : repairTabs) {
        auto* segment = new QPushButton(symbolIcon(info.symbol), literal(info.title), tabControl_);
        segment->setCheckable(true);
        // The button's id is the page's enum value: a click is cast back to the page, and update()
        // finds the button by it. idClicked comes from clicks, not from setChecked, so checking
        // the current tab there does not select the page again.
        tabs_->addButton(segment, static_cast<int>(info.page));
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    connect(tabs_, &QButtonGroup::idClicked, this, [this](int id) { model_->selectPage(static_cast<RepairPage>(id)); });
    layout->addWidget(tabControl_);

    centring->addStretch(1);
    // With a stretch of 100 against 1 on either side the block takes nearly the full width until
    // it reaches its maximum of 700. In 900 of room the remaining 200, spacing included, is split
    // between the two sides, which centres the block.
    centring->addWidget(block, 100);
    centring->addStretch(1);
    return outer;
}

QWidget* PresentationRepairView::buildActionBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName("repairActionBar");
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    auto* layout = Layouts::row(bar, Spacing::standard, {16, 16, 16, 16});
    statusIcon_ = new QLabel(bar);
    layout->addWidget(statusIcon_);
    status_ = wrappedLabel({}, bar);
    status_->setObjectName("previewStatus");
    status_->setWordWrap(false);
    status_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(status_);
    layout->addStretch(1);
    preview_ = new QPushButton(symbolIcon("eye"), RepairPageModel::previewTitle, bar);
    preview_->setObjectName("previewChanges");
    connect(preview_, &QPushButton::clicked, this, [this] { model_->startPreview(); });
    layout->addWidget(preview_);
    save_ = new QPushButton(symbolIcon("square.and.arrow.down"), RepairPageModel::saveTitle, bar);
    save_->setObjectName("saveRepairedCopy");
    save_->setDefault(true);  // the prominent button
    connect(save_, &QPushButton::clicked, this, [this] { model_->startSave(); });
    layout->addWidget(save_);
    return bar;
}

// A large indeterminate progress bar on a rounded card; the page under it stays usable.
QWidget* PresentationRepairView::buildOverlay(QWidget* parent) {
    auto* overlay = new QWidget(parent);
    overlay->setObjectName("repairWorking");
    // Clicks pass through the overlay and its card to the content below it.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centre = new QGridLayout(overlay);
    auto* card = new QFrame(overlay);
    card->setAutoFillBackground(true);
    card->setBackgroundRole(QPalette::Window);
    card->setFrameShape(QFrame::StyledPanel);
    auto* cardLayout = Layouts::column(card, Spacing::standard, Margins::page);
    auto* progress = new QProgressBar(card);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(200);
    cardLayout->addWidget(progress);
    centre->addWidget(card, 0, 0, Qt::AlignCenter);
    return overlay;
}

void PresentationRepairView::update() {
    const bool empty = model_->showsEmptyState();
    empty_->setVisible(empty);
    page_->setVisible(!empty);
    // Nothing below is refreshed while the empty state shows; the update() that brings the page
    // back fills it in.
    if (empty) return;

    const auto header = model_->header();
    title_->setText(text(header.title));
    tabControl_->setVisible(header.showsTabControl);
    if (auto* current = tabs_->button(static_cast<int>(model_->relay().repairPage()))) current->setChecked(true);

    // Sections that stay are never hidden, so a field in them keeps its focus while the user types.
    const auto shownSections = model_->pageSections();
    for (const auto& [kind, box] : sections_) {
        // Sections that stay are taken out of the layout as well, so that the loop below can
        // insert them in their new order. removeWidget leaves a box's parent and visibility alone.
        form_->removeWidget(box);
        const bool stays = std::any_of(shownSections.begin(), shownSections.end(),
                                       [kind = kind](const auto& shown) { return shown.kind == kind; });
        if (!stays) box->hide();
    }
    int position = 0;
    // The order comes from the model's list, not from the map. If boxes A, B and C exist and the
    // list is C, A, then B has been hidden above, C goes to position 0 and A to 1, with the
    // stretch after them. section() may add to sections_, which is why this loop does not run over
    // that map.
    for (const auto& shown : shownSections) {
        FormSectionBox* box = section(shown);
        form_->insertWidget(position++, box);
        box->show();
    }
    // The reveal happens once per report. If the section is not among those shown, the flag stays
    // set and a later update() that shows it does the scrolling.
    if (revealReport_ && shownSection(RepairSectionKind::savedReport)) {
        revealReport_ = false;
        revealSavedReport();
    }
    // Both labels are null until their sections are first built. Setting the texts after the loop
    // means that a section built in this same pass is filled at once.
    if (banner_) banner_->setText(text(model_->conflictBanner().value_or("")));
    if (notice_) notice_->setText(text(model_->repair().notice().value_or("")));

    const auto bar = model_->actionBar();
    status_->setText(text(bar.status));
    statusIcon_->setPixmap(symbolIcon(bar.statusSymbol).pixmap(16, 16));
    preview_->setEnabled(bar.previewEnabled);
    save_->setEnabled(bar.saveEnabled);
    overlay_->setVisible(model_->showsWorkingOverlay());
}

// A saved copy's "Result" comes below the preview's rows, out of sight once they fill the page; the
// page scrolls to it, so that the user sees the save went through and finds "Inspect Saved Copy".
// The section settles over a few turns of the event loop as its rows are laid out; the page
// follows it until its place and size hold still.
void PresentationRepairView::revealSavedReport(int turnsLeft, QRect lastPlace) {
    // The zero timer lets pending layout work run first, and with this as its context it is
    // dropped if the view goes away. The chain ends when the section is hidden, when its geometry
    // equals that of the last turn, or when the turns run out: starting with 3 it scrolls at most
    // three times.
    QTimer::singleShot(0, this, [this, turnsLeft, lastPlace] {
        auto* box = shownSection(RepairSectionKind::savedReport);
        if (!box || box->geometry() == lastPlace) return;
        scroller_->ensureWidgetVisible(box, 0, 0);
        if (turnsLeft > 1) revealSavedReport(turnsLeft - 1, box->geometry());
    });
}

// box refers to the map's own slot, so assigning it stores the new section. Title, footer and
// content are set once, at creation; whatever changes later has to arrive through the content's
// own signals or through update(), as the banner and notice texts do.
FormSectionBox* PresentationRepairView::section(const RepairSection& shown) {
    auto& box = sections_[shown.kind];
    if (box) return box;
    box = new FormSectionBox(this);
    box->setObjectName(QString("section-%1").arg(static_cast<int>(shown.kind)));
    box->setHeader(text(shown.title));
    box->setFooter(text(shown.footer));
    // The factor divides out 0.85 and applies 0.92, so a footer that is not a footnote gets about
    // 1.08 times the size the label had.
    if (!shown.footnote)
        if (auto* footer = box->findChild<QLabel*>("sectionFooter"))
            footer->setFont(FormStyle::scaledFont(*footer, 1.0 / 0.85 * 0.92));
    if (QWidget* content = sectionContent(shown.kind, box)) box->addRow(content);
    return box;
}

QWidget* PresentationRepairView::sectionContent(RepairSectionKind kind, QWidget* parent) {
    using enum RepairSectionKind;
    // The using enum above brings in enumerators named bulkEntries and tidyUp, which hide the
    // methods of the same names here; hence the this-> in those two calls.
    switch (kind) {
        case bulkEntries:
            return this->bulkEntries(parent);
        case fontRules:
            return ruleSection(true, parent);
        case languageRules:
            return ruleSection(false, parent);
        case tidyUp:
            return this->tidyUp(parent);
        case review:
            return new ReviewSectionView(review_, parent);
        case savedReport:
            return new SavedReportView(review_, parent);
        case hiddenSlides:
        case theme:
        case masters:
            return slidesThemesSection(kind, model_->inspector(), model_->repair(), model_->studio(), parent);
        case propertyEdits:
        case linkChanges:
            return sharingSection(kind, model_->inspector(), model_->repair(), parent);
        case noExternalLinks: {
            auto* note = new FormNoteLabel({RepairPageModel::noLinksText, "checkmark.circle"}, parent);
            note->setContentsMargins(Margins::cardRow(9));
            return note;
        }
        case conflictBanner: {
            auto* line = symbolLine("exclamationmark.triangle", banner_, nullptr, parent);
            line->setObjectName("conflictBanner");
            line->setContentsMargins(Margins::cardRow(10));
            QPalette orange = banner_->palette();
            orange.setColor(QPalette::WindowText, FormStyle::warningColor());
            // The label's own palette is copied and one colour replaced, so its other colours stay
            // as they were.
            banner_->setPalette(orange);
            return line;
        }
        case notice: {
            notice_ = wrappedLabel({}, parent);
            notice_->setObjectName("repairNotice");
            notice_->setForegroundRole(QPalette::PlaceholderText);
            notice_->setContentsMargins(Margins::cardRow(10));
            return notice_;
        }
        // The contents of the other tabs' sections are their own pages'; the frame shows title and footer.
        default:
            return nullptr;
    }
}

QWidget* PresentationRepairView::bulkEntries(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("bulkEntries");
    auto* layout = Layouts::row(row, Spacing::standard, Margins::cardRow(10));
    for (const auto& entry : repairBulkEntries) {
        auto* button = new QPushButton(symbolIcon(entry.symbol), literal(entry.title), row);
        connect(button, &QPushButton::clicked, this, [this, editor = entry.editor] { model_->openBulkEditor(editor); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

QWidget* PresentationRepairView::ruleSection(bool fonts, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body, Spacing::flush);
    layout->addWidget(
        new RuleRowsView(fonts ? RuleListModel::Kind::fonts : RuleListModel::Kind::languages, tab_, body));

    auto* add = new QToolButton(body);
    add->setObjectName(fonts ? "addFontRule" : "addLanguageRule");
    add->setText(fonts ? TypographyTab::addFontTitle : TypographyTab::addLanguageTitle);
    add->setIcon(symbolIcon("plus"));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setAutoRaise(true);
    // A press anywhere on the button opens the menu at once; the button has no action of its own.
    add->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add);
    add->setMenu(menu);
    // The menu is filled when it opens; its items are the font names and tags of the file, as they are.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, fonts] {
        menu->clear();
        // The value is copied into the handler, as the list of items is gone by the time the user
        // picks one.
        for (const auto& item : fonts ? tab_.fontMenu() : tab_.languageMenu())
            menu->addAction(literal(item.title), this, [this, fonts, value = item.value] {
                if (fonts)
                    tab_.addFontRule(Themes::FontName(value));
                else
                    tab_.addLanguageRule(Themes::LanguageTag(value));
            });
    });
    // With nothing to offer, the button is disabled instead of opening an empty menu. It is
    // checked now and whenever the inspector's matching list changes; add is the connection's
    // context, so the check ends with the button it uses.
    auto enable = [this, add, fonts] { add->setEnabled(!(fonts ? tab_.fontMenu() : tab_.languageMenu()).empty()); };
    enable();
    connect(&tab_.inspector(), fonts ? &InspectorModel::fontsChanged : &InspectorModel::languagesChanged, add, enable);
    auto* addLine = Layouts::row(nullptr, Spacing::standard, {10, 4, 14, 6});
    addLine->addWidget(add);
    addLine->addStretch(1);
    layout->addLayout(addLine);
    return body;
}

QWidget* PresentationRepairView::tidyUp(QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body, Spacing::flush);
    auto* toggle = new QCheckBox(TypographyTab::normalizeTitle, body);
    toggle->setObjectName("normalizeFonts");
    toggle->setContentsMargins(Margins::cardRow(9));
    auto* toggleLine = Layouts::row(nullptr, Spacing::standard, Margins::cardRow(9));
    toggleLine->addWidget(toggle);
    layout->addLayout(toggleLine);
    auto* policy = new QComboBox;
    policy->setObjectName("ambiguousPolicy");
    // Items are added in the order of ambiguousChoices, so an item's index in the box is also its
    // index there, both when showing the policy and when storing it.
    for (const auto& [value, title] : TypographyTab::ambiguousChoices) policy->addItem(title);
    auto* policyRow = new LabeledRow(TypographyTab::ambiguousTitle, policy, body);
    layout->addWidget(policyRow);

    auto& repair = tab_.repair();
    // Copies the model's state into the widgets; the policy row is there just while normalizing is
    // on. It first runs before the toggle is connected, so showing the starting state writes
    // nothing back. Later calls from the model may emit toggled, which hands back the value the
    // model already has.
    auto show = [toggle, policy, policyRow, &repair] {
        toggle->setChecked(repair.normalizeFonts());
        policyRow->setVisible(repair.normalizeFonts());
        const auto& choices = TypographyTab::ambiguousChoices;
        for (std::size_t index = 0; index < choices.size(); ++index)
            if (choices[index].first == repair.ambiguousPolicy()) policy->setCurrentIndex(static_cast<int>(index));
    };
    show();
    connect(&repair, &RepairModel::normalizeFontsChanged, body, show);
    connect(&repair, &RepairModel::ambiguousPolicyChanged, body, show);
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { tab_.setNormalizeFonts(on); });
    // activated comes from the user's choice, not from setCurrentIndex, so showing a policy does
    // not store it again.
    connect(policy, &QComboBox::activated, this, [this](int index) {
        tab_.setAmbiguousPolicy(TypographyTab::ambiguousChoices[static_cast<std::size_t>(index)].first);
    });
    return body;
}

}  // namespace TavolinWidgets
