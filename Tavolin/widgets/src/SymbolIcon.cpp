#include <TavolinWidgets/SymbolIcon.hpp>

#include <QPainter>

#include <array>

namespace TavolinWidgets {

namespace {

struct SymbolMapping {
    std::string_view symbol;
    /// The freedesktop icon name that shows the same idea.
    const char* themeName;
    /// The bundled picture, a file of the "symbols" resources without its ".svg".
    const char* bundled;
};

constexpr std::array<SymbolMapping, 60> symbols = {{
    {"house", "go-home", "go-home"},
    {"doc.richtext", "x-office-presentation", "x-office-presentation"},
    {"checklist", "view-list-details", "format-justify-left"},
    {"textformat.size", "format-text-bold", "format-text-bold"},
    {"globe", "applications-internet", "applications-internet"},
    {"rectangle.on.rectangle", "view-paged", "edit-copy"},
    {"doc.text.magnifyingglass", "document-properties", "document-properties"},
    {"wand.and.stars", "tools-wizard", "preferences-desktop-theme"},
    {"paintpalette", "applications-graphics", "applications-graphics"},
    {"arrow.trianglehead.2.clockwise", "view-refresh", "software-update-available"},
    {"square.stack.3d.up", "folder-templates", "x-office-presentation-template"},
    {"textformat.alt", "preferences-desktop-font", "preferences-desktop-font"},
    {"swatchpalette", "preferences-desktop-color", "preferences-desktop-wallpaper"},
    {"folder", "folder-open", "folder-open"},
    {"plus", "list-add", "list-add"},
    {"square.and.arrow.down.on.square", "document-import", "document-open"},
    {"xmark.circle", "window-close", "process-stop"},
    {"square.and.arrow.down", "document-save", "document-save"},
    {"square.and.arrow.up", "document-export", "document-save-as"},
    {"pencil", "document-edit", "accessories-text-editor"},
    {"plus.square.on.square", "edit-copy", "edit-copy"},
    {"character.cursor.ibeam", "edit-rename", "edit-find-replace"},
    {"arrow.down.app", "system-software-install", "system-installer"},
    {"trash", "edit-delete", "edit-delete"},
    {"textformat", "format-text-italic", "format-text-italic"},
    {"person.2", "system-users", "system-users"},
    {"checkmark.seal", "dialog-ok-apply", "software-update-available"},
    {"eye", "document-preview", "document-print-preview"},
    {"doc.fill", "text-x-generic", "text-x-generic"},
    {"sparkles", "starred", "emblem-favorite"},
    {"info.circle", "dialog-information", "dialog-information"},
    {"questionmark.circle", "dialog-question", "dialog-information"},
    {"checkmark.circle", "emblem-default", "software-update-available"},
    {"exclamationmark.triangle", "dialog-warning", "dialog-warning"},
    {"hourglass", "process-working", "image-loading"},
    {"power", "application-exit", "system-log-out"},
    {"doc.badge.ellipsis", "document-open-recent", "document-open"},
    {"paintpalette.fill", "applications-graphics", "applications-graphics"},
    {"square.stack.3d.up.fill", "folder-templates", "x-office-presentation-template"},
    {"swatchpalette.fill", "preferences-desktop-color", "preferences-desktop-wallpaper"},
    {"arrow.up.right", "go-jump", "go-jump"},
    {"checkmark.shield", "security-high", "software-update-available"},
    {"chart.bar.fill", "x-office-spreadsheet", "x-office-spreadsheet"},
    {"checkmark.circle.fill", "emblem-default", "software-update-available"},
    {"arrow.right", "go-next", "go-next"},
    {"minus.circle", "list-remove", "list-remove"},
    {"square.on.square", "edit-copy", "edit-copy"},
    {"ellipsis.circle", "view-more", "document-properties"},
    {"arrow.triangle.merge", "merge", "go-jump"},
    {"star", "non-starred", "star"},
    {"star.fill", "starred", "star"},
    {"doc", "text-x-generic", "text-x-generic"},
    {"doc.text", "x-office-document", "x-office-document"},
    {"tablecells", "x-office-spreadsheet", "x-office-spreadsheet"},
    {"doc.badge.gearshape", "text-x-script", "text-x-script"},
    {"hand.raised", "process-stop", "process-stop"},
    {"doc.on.doc", "edit-copy", "edit-copy"},
    {"wand.and.sparkles", "tools-wizard", "preferences-desktop-theme"},
    {"folder.badge.gearshape", "folder-open", "folder-open"},
    {"arrow.trianglehead.2.clockwise", "view-refresh", "view-refresh"},
}};

constexpr const char* genericPicture = "text-x-generic";

const SymbolMapping* mappingOf(std::string_view symbol) {
    for (const auto& mapping : symbols)
        if (mapping.symbol == symbol) return &mapping;
    return nullptr;
}

QIcon bundled(const char* picture) {
    return QIcon(QStringLiteral(":/symbols/") + QLatin1String(picture) + QStringLiteral(".svg"));
}

}  // namespace

QIcon symbolIcon(std::string_view symbol) {
    const auto* mapping = mappingOf(symbol);
    if (!mapping) return bundled(genericPicture);
    return QIcon::fromTheme(QLatin1String(mapping->themeName), bundled(mapping->bundled));
}

QIcon bundledSymbolIcon(std::string_view symbol) {
    const auto* mapping = mappingOf(symbol);
    return bundled(mapping ? mapping->bundled : genericPicture);
}

bool isMappedSymbol(std::string_view symbol) {
    return mappingOf(symbol) != nullptr;
}

QPixmap tintedSymbolPixmap(std::string_view symbol, QSize size, const QColor& tint) {
    QPixmap shape = symbolIcon(symbol).pixmap(size);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), tint);
    return shape;
}

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/app/tavolin.svg"));
}

}  // namespace TavolinWidgets
