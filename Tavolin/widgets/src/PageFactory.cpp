/*
 * Turns a sidebar selection into the widget shown for it. A switch picks the view and hands it the
 * models, relay and callbacks it needs out of the page context. One selection, assets, has no view
 * class of its own here and gets a plain heading page assembled by the local helpers. The
 * published workspace actions are reset before a page is built, so a page that publishes its own
 * set does so after the reset.
 */
#include <TavolinWidgets/PageFactory.hpp>

#include "UIText.hpp"

#include <TavolinWidgets/form/Layouts.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/presentation/PresentationAuditView.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>
#include <TavolinWidgets/presentation/PresentationOverviewView.hpp>
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>
#include <TavolinWidgets/presentation/WorkspaceHomeView.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>
#include <TavolinWidgets/library/SchemeListView.hpp>
#include <TavolinWidgets/studio/StudioView.hpp>

#include <Tavolin/DesktopFiles.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

struct Page {
    QWidget* widget;
    QVBoxLayout* layout;
};

// The raw value becomes the object name, by which the page can be found, while the title is what
// the user reads. The widget has no parent, so whoever receives the page has to take ownership of
// it.
Page page(SidebarSelection selection) {
    auto* widget = new QWidget;
    widget->setObjectName(text(rawValue(selection)));
    auto* layout = Layouts::column(widget, Spacing::standard, Margins::page);
    auto* heading = new QLabel(text(title(selection)), widget);
    QFont font = heading->font();
    // The heading scales with the label's own font: a 10 point font gives a 16 point heading.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    return {widget, layout};
}

// The stretch takes the spare height and keeps the rows at the top. Call it last, since a row
// added afterwards would sit below the gap.
void finish(Page& built) {
    built.layout->addStretch(1);
}

// The library pages answer a creation request addressed to them by taking it off the relay.
QWidget* libraryPage(SidebarSelection selection, PageContext context) {
    auto built = page(selection);
    auto& relay = context.app.commandRelay();
    auto takeRequest = [&relay, selection] {
        if (relay.creationTarget() == selection) relay.setCreationTarget(std::nullopt);
    };
    // A request may have been made before this page existed, and no signal would report it again,
    // so the relay is checked once now and then on each change.
    takeRequest();
    // With the page as context object the connection ends when the page is destroyed. The relay is
    // captured by reference and has to outlive the page.
    QObject::connect(&relay, &CommandRelay::creationIDChanged, built.widget, takeRequest);
    if (context.publishActions) context.publishActions(WorkspaceActions{});
    finish(built);
    return built.widget;
}

}  // namespace

QWidget* makePage(SidebarSelection selection, PageContext context) {
    using enum SidebarSelection;
    // This must come before the switch: run after it, the reset would wipe out the actions a page
    // had just published.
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
            return new PresentationRepairView(context.app.inspectorModel(), context.app.repairModel(),
                                              context.app.studioModel(), context.app.commandRelay(),
                                              context.chooseDestination);
        case studioThemes:
            return new StudioView(context.app.studioModel(), context.app.libraryModel(), context.app.commandRelay(),
                                  context.undoStack, context.publishActions);
        case libraryFonts:
        case libraryColors:
            // Only the two library selections reach this line, so whatever is not libraryFonts is
            // libraryColors.
            return new SchemeListView(
                selection == libraryFonts ? SchemeListPage::Kind::fonts : SchemeListPage::Kind::colors,
                context.app.libraryModel(), context.app.commandRelay(),
                {.reveal = [](const std::filesystem::path& file) { DesktopFiles::reveal(file); }},
                context.publishActions);
        case assets:
            return libraryPage(selection, context);
    }
    // The switch has no default, so a value that matches no case ends up here and gets the home
    // page.
    return new WorkspaceHomeView(context.app.commandRelay(), context.app.inspectorModel());
}

}  // namespace TavolinWidgets
