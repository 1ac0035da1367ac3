/*
 * Builds the hidden slides, theme and masters sections of the repair form. Each builder reads the
 * models' present state and returns a fresh widget tree, and slidesThemesSection() names the model
 * signals that call for a new one. User actions go through a shared SlidesThemesTab, so the
 * widgets hold no edits of their own and are drawn again from the models after a change. What must
 * outlast a redraw, such as which groups are open, is kept outside the widgets.
 */
#include <TavolinWidgets/repair/SlidesThemesSections.hpp>

#include <Tavolin/repair/SlidesThemesTab.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/form/FormNoteLabel.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/repair/RebuiltSection.hpp>

#include "../UIText.hpp"
#include "../PlainLabel.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace TavolinWidgets {

using namespace Tavolin;
using PresentationModel::LayoutOutline;
using PresentationModel::MasterOutline;

namespace {

using Tab = std::shared_ptr<SlidesThemesTab>;
/// The folded masters whose destinations group the user opened, kept across drawings.
using OpenGroups = std::shared_ptr<std::set<std::int64_t>>;

// Uses a palette role instead of a fixed colour, so the label follows later palette changes.
// Returns the label so that calls can be nested.
QLabel* secondary(QLabel* label) {
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Unlike secondary(), this writes the warning colour into the label's own palette.
QLabel* orange(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FormStyle::warningColor());
    label->setPalette(palette);
    return label;
}

// Makes a button whose menu starts empty; the caller adds the actions. A null symbol gives a
// button with text alone. InstantPopup opens the menu on a press, as the button has no action of
// its own.
QToolButton* symbolMenuButton(const QString& title, const char* symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(title);
    if (symbol) {
        button->setIcon(symbolIcon(symbol));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    return button;
}

QToolButton* iconButton(const char* symbol, const std::string& accessibleName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setAutoRaise(true);
    button->setAccessibleName(text(accessibleName));
    // The button shows no text, so its accessible name serves as the tooltip as well.
    button->setToolTip(button->accessibleName());
    return button;
}

// Tells three cases apart: no value means the hidden slides could not be read, an empty set means
// all slides are visible, and otherwise each hidden slide gets a checkbox.
QWidget* hiddenSlides(InspectorModel& inspector, RepairModel& repair, const Tab& tab, QWidget* parent) {
    const auto& hidden = inspector.hiddenSlides();
    if (!hidden) {
        auto* unreadable = secondary(plainLabel(SlidesThemesTab::unreadableHiddenText, parent));
        unreadable->setContentsMargins(Margins::cardRow(9));
        return unreadable;
    }
    if (hidden->empty()) {
        auto* note = new FormNoteLabel({SlidesThemesTab::allVisibleText, "checkmark.circle"}, parent);
        note->setContentsMargins(Margins::cardRow(9));
        return note;
    }
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body, Spacing::standard, Margins::cardRow(7));
    for (const auto slide : *hidden) {
        auto* toggle = new QCheckBox(text(SlidesThemesTab::revealLabel(slide)), body);
        toggle->setObjectName(QStringLiteral("reveal-%1").arg(slide));
        toggle->setChecked(repair.slidesToReveal().contains(slide));
        // clicked is not emitted by setChecked(), so filling in the state above does not count as
        // an edit. The lambda's copy of the shared pointer keeps the tab alive as long as the
        // connection exists.
        QObject::connect(toggle, &QCheckBox::clicked, body, [tab, slide](bool on) { tab->setReveal(on, slide); });
        layout->addWidget(toggle);
    }
    auto* all = new QPushButton(literal(SlidesThemesTab::selectAllHiddenTitle), body);
    all->setObjectName("selectAllHiddenSlides");
    QObject::connect(all, &QPushButton::clicked, body, [tab, &inspector] {
        // Read again at the time of the click, not captured at build time, so the optional has to
        // be checked once more before it is dereferenced.
        if (inspector.hiddenSlides()) tab->selectAllHiddenSlides(*inspector.hiddenSlides());
    });
    layout->addWidget(all, 0, Qt::AlignLeft);
    return body;
}

// Lists the theme changes already drafted, then a design menu for each master the tab offers, then
// one menu that applies a design to several masters at once.
QWidget* themeSection(InspectorModel& inspector, RepairModel& repair, StudioModel& studio, const Tab& tab,
                      QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body);
    for (const auto& draft : repair.themeDrafts()) {
        auto* value = new QWidget;
        auto* line = Layouts::row(value);
        line->addWidget(plainLabel(text(draft.designName.rawValue), value));
        auto* remove = iconButton("minus.circle", SlidesThemesTab::removeThemeChangeLabel(draft.masterIndex), value);
        remove->setObjectName("remove-theme-change");
        // The id is copied because draft is a reference that does not outlive this loop, while the
        // click comes later.
        QObject::connect(remove, &QToolButton::clicked, body, [tab, id = draft.id] { tab->removeThemeChange(id); });
        line->addWidget(remove);
        layout->addWidget(new LabeledRow(text(SlidesThemesTab::masterLabel(draft.masterIndex)), value, body));
    }
    // Local copies, from which the menu actions below take what they need. They stay as they were
    // at this build until the section is drawn again.
    const auto themes = inspector.themes();
    const auto designs = studio.designs();
    // Adds one action per design and calls choose with the design picked. The outer lambda may
    // hold designs by reference because it runs only inside themeSection(); the inner one runs on
    // a later click and so copies both choose and design. Without designs the button is disabled,
    // since its menu would be empty.
    auto fill = [&designs](QToolButton* button, const std::function<void(const Themes::ThemeDesign&)>& choose) {
        for (const auto& design : designs)
            QObject::connect(button->menu()->addAction(literal(design.name)), &QAction::triggered, button,
                             [choose, design] { choose(design); });
        button->setEnabled(!designs.empty());
    };
    for (const auto& master : tab->themeMenus(themes)) {
        auto* menu = symbolMenuButton(literal(master.themeName.rawValue), nullptr, body);
        menu->setObjectName(QStringLiteral("theme-menu-%1").arg(master.masterIndex));
        // master and themes are captured by value, because the action fires long after the loop
        // variable is gone.
        fill(menu, [tab, master, themes](const auto& design) { tab->addThemeChange(design, master, themes); });
        layout->addWidget(new LabeledRow(text(SlidesThemesTab::masterLabel(master.masterIndex)), menu, body));
    }
    // A shared choice needs at least two masters; for a single target the button is left out.
    if (const auto targets = tab->themeTargets(themes); targets.size() >= 2) {
        auto* same = symbolMenuButton(literal(SlidesThemesTab::sameThemeTitle), "square.on.square", body);
        same->setObjectName("sameThemeForEveryMaster");
        fill(same, [tab, targets](const auto& design) { tab->applyToAllMasters(design, targets); });
        layout->addWidget(same, 0, Qt::AlignLeft);
    }
    return body;
}

// For each layout the source master uses, adds a menu that sends all its slides to one layout,
// followed by a picker for each slide. A used layout with 3 slides therefore takes 4 rows. The
// whole list sits in a group that can be folded away, below a line that tells how many
// destinations are guesses.
QWidget* layoutDestinations(const MasterOutline& source, const MasterOutline& target, const MasterMergeDraft& merge,
                            const Tab& tab, const OpenGroups& open, QWidget* parent) {
    auto* content = new QWidget;
    auto* layout = Layouts::column(content);
    const auto sourceIndex = source.masterIndex;
    for (const auto& used : SlidesThemesTab::usedLayouts(source)) {
        auto* sendAll = symbolMenuButton(text(SlidesThemesTab::sendAllTitle(used)), nullptr, content);
        for (const auto& destination : target.layouts)
            QObject::connect(
                sendAll->menu()->addAction(literal(destination.displayName())), &QAction::triggered, content,
                [tab, used, index = destination.layoutIndex, sourceIndex] { tab->sendAll(used, index, sourceIndex); });
        sendAll->menu()->addSeparator();
        QObject::connect(sendAll->menu()->addAction(literal(SlidesThemesTab::backToAutomaticTitle)),
                         &QAction::triggered, content,
                         [tab, used, sourceIndex] { tab->backToAutomatic(used, sourceIndex); });
        layout->addWidget(new LabeledRow(text(SlidesThemesTab::layoutLabel(used)), sendAll, content));

        const auto automatic = SlidesThemesTab::automaticChoiceLabel(target.automaticDestination(used));
        for (const auto slide : used.slideNumbers) {
            auto* picker = new QComboBox;
            picker->setObjectName(QStringLiteral("destination-%1").arg(slide));
            // The automatic entry comes first and carries no data. That missing data is what the
            // handler below reads as "no fixed destination".
            picker->addItem(text(automatic));
            for (const auto& destination : target.layouts)
                picker->addItem(text(destination.displayName()), QVariant::fromValue(destination.layoutIndex));
            // A slide without an entry stays on the automatic item at index 0. A stored layout
            // that the target does not list makes findData() return -1, which std::max turns into
            // index 0 as well.
            if (const auto chosen = merge.slideDestinations.find(slide); chosen != merge.slideDestinations.end())
                picker->setCurrentIndex(std::max(0, picker->findData(QVariant::fromValue(chosen->second))));
            QObject::connect(picker, &QComboBox::activated, content, [tab, picker, slide, sourceIndex](int index) {
                const auto data = picker->itemData(index);
                // For example, picking an item with layout index 3 passes 3, and picking the first
                // item passes nullopt.
                tab->setDestination(data.isValid() ? std::optional(data.toLongLong()) : std::nullopt, slide,
                                    sourceIndex);
            });
            layout->addWidget(new LabeledRow(text(SlidesThemesTab::slideLabel(slide)), picker, content));
        }
    }
    auto* group = new DisclosureGroup(SlidesThemesTab::destinationsTitle, content, parent);
    group->setObjectName("layoutDestinations");
    // The group is new at each build, so its state comes from the shared set, keyed by the source
    // master. The handler below keeps the set up to date for the next build.
    group->setExpanded(open->contains(sourceIndex));
    QObject::connect(group, &DisclosureGroup::expandedChanged, group, [open, sourceIndex](bool expanded) {
        if (expanded)
            open->insert(sourceIndex);
        else
            open->erase(sourceIndex);
    });
    const auto guesses = SlidesThemesTab::guessCount(source, target, merge);
    auto* value = plainLabel(text(SlidesThemesTab::destinationsValue(guesses)), group);
    value->setObjectName("destinationsValue");
    // Any remaining guess draws the line in the warning colour; with none left it turns to the
    // muted one.
    guesses > 0 ? orange(value) : secondary(value);
    auto* holder = new QWidget(parent);
    auto* holderLayout = Layouts::column(holder);
    // Adding the label to this layout moves it from the group to holder, so it stays visible while
    // the group is folded.
    holderLayout->addWidget(value, 0, Qt::AlignRight);
    holderLayout->addWidget(group);
    return holder;
}

// A kept master gets a menu to remove or fold it. A removed or folded one shows that state with a
// button to undo it, and a folded one can also show its layout destinations. All masters are
// passed in because the removal check and the fold targets are worked out against the full list.
QWidget* masterRow(const MasterOutline& master, const std::vector<MasterOutline>& masters, const Tab& tab,
                   const OpenGroups& open, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("master-%1").arg(master.masterIndex));
    auto* layout = Layouts::column(row, Spacing::standard, Margins::cardRow(7));
    auto* first = Layouts::row(nullptr);
    auto* titles = Layouts::column(nullptr);
    titles->addWidget(plainLabel(text(SlidesThemesTab::masterTitle(master)), row));
    titles->addWidget(secondary(plainLabel(text(SlidesThemesTab::masterSummary(master)), row)));
    first->addLayout(titles, 1);
    const auto index = master.masterIndex;
    const auto state = tab->state(master);
    if (state == MasterRowState::kept) {
        auto* actions = symbolMenuButton(literal(SlidesThemesTab::actionsTitle), "ellipsis.circle", row);
        actions->setObjectName("masterActions");
        actions->setAccessibleName(text(SlidesThemesTab::actionsLabel(index)));
        auto* remove = actions->menu()->addAction(literal(SlidesThemesTab::removeMasterTitle));
        remove->setEnabled(tab->canRemove(master, masters));
        QObject::connect(remove, &QAction::triggered, row, [tab, master] { tab->removeMaster(master); });
        auto* fold = actions->menu()->addMenu(literal(SlidesThemesTab::foldTitle));
        const auto targets = tab->foldTargets(master, masters);
        // Without targets the submenu would open empty, so it is disabled.
        fold->setEnabled(!targets.empty());
        // Both masters are copied into the action, as target is a loop reference and master
        // belongs to the caller's list.
        for (const auto& target : targets)
            QObject::connect(fold->addAction(literal(SlidesThemesTab::masterTitle(target))), &QAction::triggered, row,
                             [tab, master, target] { tab->foldMaster(master, target); });
        first->addWidget(actions, 0, Qt::AlignTop);
    } else {
        const auto* merge = tab->merge(index);
        const bool removed = state == MasterRowState::removed;
        // merge is dereferenced only when the row is not removed, because the conditional
        // evaluates just one branch. Keep it that way: a removed master need not have a merge.
        auto* label = orange(plainLabel(
            text(removed ? SlidesThemesTab::removedText : SlidesThemesTab::foldedLabel(merge->targetMasterIndex)),
            row));
        label->setObjectName("masterState");
        auto* icon = new QLabel(row);
        icon->setPixmap(symbolIcon(removed ? "trash" : "arrow.triangle.merge").pixmap(16, 16));
        first->addWidget(icon, 0, Qt::AlignTop);
        first->addWidget(label, 0, Qt::AlignTop);
        auto* leave = iconButton("minus.circle", SlidesThemesTab::leaveAloneLabel(index), row);
        leave->setObjectName("leaveMasterAlone");
        // Captures the index alone, which is all the tab needs to drop the change for this master.
        QObject::connect(leave, &QToolButton::clicked, row, [tab, index] { tab->leaveAlone(index); });
        first->addWidget(leave, 0, Qt::AlignTop);
    }
    layout->addLayout(first);
    if (state == MasterRowState::folded) {
        const auto* merge = tab->merge(index);
        // The merge stores the target's index and not its position in the vector, so the target is
        // searched for. If it is not in the list, or the master uses no layouts, there is nothing
        // to choose and the group is left out.
        const auto target = std::ranges::find(masters, merge->targetMasterIndex, &MasterOutline::masterIndex);
        if (target != masters.end() && !SlidesThemesTab::usedLayouts(master).empty())
            layout->addWidget(layoutDestinations(master, *target, *merge, tab, open, row));
    }
    return row;
}

QWidget* mastersSection(InspectorModel& inspector, const Tab& tab, const OpenGroups& open, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = Layouts::column(body);
    const auto masters = inspector.masters();
    for (const auto& master : masters) layout->addWidget(masterRow(master, masters, tab, open, body));
    // No title means no button. Title and captured list both come from the same masters, so a
    // click removes what the button announced when it was built.
    if (const auto title = tab->removeAllUnusedTitle(masters)) {
        auto* all = new QPushButton(symbolIcon("trash"), literal(*title), body);
        all->setObjectName("removeAllUnusedMasters");
        const auto unused = tab->unusedMastersToRemove(masters);
        QObject::connect(all, &QPushButton::clicked, body, [tab, unused] { tab->removeAllUnusedMasters(unused); });
        auto* line = Layouts::row(nullptr, Spacing::standard, Margins::cardRow(9));
        line->addWidget(all);
        line->addStretch();
        layout->addLayout(line);
    }
    return body;
}

}  // namespace

// Returns the section for one of the three kinds handled here and nullptr for any other, so the
// caller has to check. The models are captured by reference and must outlive the section. The tab
// is shared with the builder and its click handlers, which keeps it alive after this function
// returns.
QWidget* slidesThemesSection(RepairSectionKind kind, InspectorModel& inspector, RepairModel& repair,
                             StudioModel& studio, QWidget* parent) {
    auto tab = std::make_shared<SlidesThemesTab>(repair);
    RebuiltSection* section = nullptr;
    switch (kind) {
        case RepairSectionKind::hiddenSlides:
            section = new RebuiltSection(
                [&inspector, &repair, tab](QWidget* into) { return hiddenSlides(inspector, repair, tab, into); },
                parent);
            section->rebuildOn(&inspector, &InspectorModel::hiddenSlidesChanged);
            // Redraws the checkboxes after a change that did not come from them, such as the
            // button that selects all hidden slides.
            section->rebuildOn(&repair, &RepairModel::slidesToRevealChanged);
            break;
        case RepairSectionKind::theme:
            section =
                new RebuiltSection([&inspector, &repair, &studio,
                                    tab](QWidget* into) { return themeSection(inspector, repair, studio, tab, into); },
                                   parent);
            section->rebuildOn(&inspector, &InspectorModel::themesChanged);
            section->rebuildOn(&studio, &StudioModel::designsChanged);
            section->rebuildOn(&repair, &RepairModel::themeDraftsChanged);
            // Removals and merges are edited in the masters section. Without these two signals,
            // such an edit would leave the theme menus here as they were built before it.
            section->rebuildOn(&repair, &RepairModel::masterRemovalsChanged);
            section->rebuildOn(&repair, &RepairModel::masterMergesChanged);
            break;
        case RepairSectionKind::masters:
            // The set is created once with the section and held by its builder, so it survives
            // each redraw. Were it made inside mastersSection(), picking a destination would
            // change the merges, redraw the section and close the group the user is working in.
            section = new RebuiltSection([&inspector, tab, open = std::make_shared<std::set<std::int64_t>>()](
                                             QWidget* into) { return mastersSection(inspector, tab, open, into); },
                                         parent);
            section->rebuildOn(&inspector, &InspectorModel::mastersChanged);
            section->rebuildOn(&repair, &RepairModel::masterRemovalsChanged);
            section->rebuildOn(&repair, &RepairModel::masterMergesChanged);
            break;
        default:
            return nullptr;
    }
    // Other kinds have already returned, so the last branch can only be the masters section.
    section->setObjectName(kind == RepairSectionKind::hiddenSlides ? "hiddenSlides"
                           : kind == RepairSectionKind::theme      ? "themeChanges"
                                                                   : "masters");
    return section;
}

}  // namespace TavolinWidgets
