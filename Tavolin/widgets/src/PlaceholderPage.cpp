#include <TavolinWidgets/PlaceholderPage.hpp>

#include "UIText.hpp"

#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/presentation/PresentationFileView.hpp>
#include <TavolinWidgets/presentation/WorkspaceHomeView.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

// Text that comes from a file: never read as rich text.
QLabel* plainLabel(const std::string& value, QWidget* parent) {
    auto* label = new QLabel(text(value), parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(std::string_view title, QWidget* parent, std::function<void()> action) {
    auto* push = new QPushButton(literal(title), parent);
    QObject::connect(push, &QPushButton::clicked, parent, [action = std::move(action)] { action(); });
    return push;
}

struct Page {
    QWidget* widget;
    QVBoxLayout* layout;
};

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

void addEmptyNoticeUnlessOpen(Page& built, PageContext context) {
    if (context.app.inspectorModel().inventory()) return;
    built.layout->addWidget(new PresentationEmptyView(context.app.commandRelay(), built.widget));
}

QWidget* overviewPage(SidebarSelection selection, PageContext context) {
    auto built = page(selection);
    const auto& inspector = context.app.inspectorModel();
    addEmptyNoticeUnlessOpen(built, context);
    if (inspector.url()) built.layout->addWidget(plainLabel(inspector.url()->filename().string(), built.widget));
    finish(built);
    return built.widget;
}

QWidget* fontsPage(PageContext context) {
    auto built = page(SidebarSelection::presentationFonts);
    auto& relay = context.app.commandRelay();
    addEmptyNoticeUnlessOpen(built, context);
    built.layout->addWidget(
        button("Change All Fonts\u2026", built.widget, [&relay] { relay.setEditor(TypographyEditor::fonts); }));
    for (const auto& usage : context.app.inspectorModel().fonts()) {
        if (!usage.font) continue;
        auto* row = new QHBoxLayout;
        row->addWidget(plainLabel(usage.font->rawValue, built.widget), 1);
        row->addWidget(button("Replace this font\u2026", built.widget, [&relay, name = usage.font->rawValue] {
            relay.setSourceFont(name);
            relay.setEditor(TypographyEditor::fonts);
        }));
        built.layout->addLayout(row);
    }
    finish(built);
    return built.widget;
}

QWidget* languagePage(PageContext context) {
    auto built = page(SidebarSelection::presentationLanguage);
    auto& relay = context.app.commandRelay();
    auto& inspector = context.app.inspectorModel();
    addEmptyNoticeUnlessOpen(built, context);
    built.layout->addWidget(button("Change Proofing Languages\u2026", built.widget,
                                   [&relay] { relay.setEditor(TypographyEditor::languages); }));
    for (const auto& usage : inspector.languages()) {
        auto* expected = new QCheckBox(literal(usage.tag.rawValue), built.widget);
        expected->setChecked(inspector.expectedLanguages().contains(usage.tag));
        QObject::connect(expected, &QCheckBox::toggled, built.widget, [&inspector, tag = usage.tag](bool checked) {
            auto languages = inspector.expectedLanguages();
            if (checked)
                languages.insert(tag);
            else
                languages.erase(tag);
            inspector.setExpectedLanguages(std::move(languages));
        });
        built.layout->addWidget(expected);
    }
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
    takeRequest();
    QObject::connect(&relay, &CommandRelay::creationIDChanged, built.widget, takeRequest);
    if (context.publishActions) context.publishActions(WorkspaceActions{});
    finish(built);
    return built.widget;
}

}  // namespace

QWidget* makePlaceholderPage(SidebarSelection selection, PageContext context) {
    using enum SidebarSelection;
    if (context.publishActions) context.publishActions(std::nullopt);
    switch (selection) {
        case home:
            return new WorkspaceHomeView(context.app.commandRelay(), context.app.inspectorModel());
        case presentationOverview:
        case presentationAudit:
            return overviewPage(selection, context);
        case presentationFonts:
            return fontsPage(context);
        case presentationLanguage:
            return languagePage(context);
        case presentationFile:
            return new PresentationFileView(context.app.inspectorModel(), context.app.commandRelay());
        case presentationStructure:
        case presentationRepair:
            return new PresentationRepairView(context.app.inspectorModel(), context.app.repairModel(),
                                              context.app.studioModel(), context.app.commandRelay(),
                                              context.chooseDestination);
        case studioThemes:
        case assets:
        case libraryFonts:
        case libraryColors:
            return libraryPage(selection, context);
    }
    return new WorkspaceHomeView(context.app.commandRelay(), context.app.inspectorModel());
}

}  // namespace TavolinWidgets
