/*
 * Builds a page widget for a sidebar selection, using view classes for the home and most
 * presentation pages and simple assembled pages for the rest. The assembled pages share one frame:
 * a heading comes first, the page's own rows follow and a stretch closes the column. Their state
 * lives in the command relay and the repair model rather than in the widgets, and signal
 * connections keep the widgets in step with it. Published actions are reset before the page is
 * built.
 */
#include <TavolinWidgets/PlaceholderPage.hpp>

#include "UIText.hpp"

#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/presentation/PresentationAuditView.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>
#include <TavolinWidgets/presentation/PresentationOverviewView.hpp>
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>
#include <TavolinWidgets/presentation/WorkspaceHomeView.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

// The parent is also the connection's context, so the action cannot run once the parent is gone.
// The action must hold a callable, because a click on an empty std::function throws.
QPushButton* button(std::string_view title, QWidget* parent, std::function<void()> action) {
    auto* push = new QPushButton(literal(title), parent);
    QObject::connect(push, &QPushButton::clicked, parent, [action = std::move(action)] { action(); });
    return push;
}

struct Page {
    QWidget* widget;
    QVBoxLayout* layout;
};

// The returned widget has no parent and must be adopted by the caller. The layout is installed on
// the widget and is deleted with it.
Page page(SidebarSelection selection) {
    auto* widget = new QWidget;
    widget->setObjectName(text(rawValue(selection)));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* heading = new QLabel(text(title(selection)), widget);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    return {widget, layout};
}

void finish(Page& built) {
    built.layout->addStretch(1);
}

// The tab bar only reads and writes the relay's current repair page; switching tabs does not swap
// any content in this widget.
QWidget* repairPage(SidebarSelection selection, PageContext context) {
    auto built = page(selection);
    auto& relay = context.app.commandRelay();
    auto& repair = context.app.repairModel();
    auto* tabs = new QTabBar(built.widget);
    tabs->setObjectName("repairPages");
    // A tab's index is cast directly to RepairPage and back, so the order of these names has to
    // follow the enum's values.
    for (const char* name : {"Typography", "Slides & Themes", "Sharing", "Review & Save"}) tabs->addTab(literal(name));
    // Adding the first tab already makes index 0 current and emits currentChanged. Connecting only
    // after the stored page is restored keeps that signal from overwriting the relay's page with
    // 0.
    tabs->setCurrentIndex(static_cast<int>(relay.repairPage()));
    QObject::connect(tabs, &QTabBar::currentChanged, built.widget,
                     [&relay](int index) { relay.setRepairPage(static_cast<RepairPage>(index)); });
    // The two connections do not loop. If the relay moves to page 2, the bar changes to 2 and
    // writes 2 back, and a further setCurrentIndex(2) emits nothing because the index is
    // unchanged.
    QObject::connect(&relay, &CommandRelay::repairPageChanged, tabs,
                     [tabs, &relay] { tabs->setCurrentIndex(static_cast<int>(relay.repairPage())); });
    built.layout->addWidget(tabs);
    auto* notice = new QLabel(built.widget);
    notice->setObjectName("repairNotice");
    // Plain text keeps any markup characters in a notice visible as typed.
    notice->setTextFormat(Qt::PlainText);
    // Without a notice the label is set to an empty text, which also clears an earlier one.
    auto showNotice = [notice, &repair] { notice->setText(text(repair.notice().value_or(""))); };
    showNotice();
    QObject::connect(&repair, &RepairModel::noticeChanged, notice, showNotice);
    built.layout->addWidget(notice);
    built.layout->addWidget(
        button("Change All Fonts\u2026", built.widget, [&relay] { relay.setEditor(TypographyEditor::fonts); }));
    finish(built);
    return built.widget;
}

// The library pages answer a creation request addressed to them by taking it off the relay.
QWidget* libraryPage(SidebarSelection selection, PageContext context) {
    auto built = page(selection);
    auto& relay = context.app.commandRelay();
    auto takeRequest = [&relay, selection] {
        if (relay.creationTarget() == selection) relay.setCreationTarget(std::nullopt);
    };
    // The direct call handles a request that was already waiting when the page was built; the
    // connection below handles later ones.
    takeRequest();
    QObject::connect(&relay, &CommandRelay::creationIDChanged, built.widget, takeRequest);
    // An empty set of actions replaces the nullopt published before the page was built, so the two
    // states stay distinct for the receiver.
    if (context.publishActions) context.publishActions(WorkspaceActions{});
    finish(built);
    return built.widget;
}

}  // namespace

QWidget* makePlaceholderPage(SidebarSelection selection, PageContext context) {
    using enum SidebarSelection;
    // Pages that publish nothing, such as the repair page, leave this nullopt standing, so the
    // previous page's actions do not linger.
    if (context.publishActions) context.publishActions(std::nullopt);
    switch (selection) {
        case home:
            return new WorkspaceHomeView(context.app.commandRelay(), context.app.inspectorModel());
        case presentationOverview:
            return new PresentationOverviewView(context.app.inspectorModel(), context.app.commandRelay(),
                                                context.app.libraryModel());
        case presentationAudit:
            return new PresentationAuditView(context.app.inspectorModel(), context.app.commandRelay());
        case presentationFonts:
            return new TypographyInventoryView(context.app.inspectorModel(), context.app.commandRelay());
        case presentationLanguage:
            return new PresentationLanguageView(context.app.inspectorModel(), context.app.commandRelay());
        case presentationFile:
            return new PresentationFileView(context.app.inspectorModel(), context.app.commandRelay());
        case presentationStructure:
        case presentationRepair:
            return repairPage(selection, context);
        // These four differ only in the selection passed on, which sets the heading, the object
        // name and the creation requests the page accepts.
        case studioThemes:
        case assets:
        case libraryFonts:
        case libraryColors:
            return libraryPage(selection, context);
    }
    return new WorkspaceHomeView(context.app.commandRelay(), context.app.inspectorModel());
}

}  // namespace TavolinWidgets
