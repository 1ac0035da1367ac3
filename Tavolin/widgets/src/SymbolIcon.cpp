#include <TavolinWidgets/SymbolIcon.hpp>

#include <QPainter>
#include <QPixmap>

#include <array>
#include <utility>

namespace TavolinWidgets {

namespace {

// Symbol name to the freedesktop icon name that shows the same idea.
constexpr std::array<std::pair<std::string_view, const char*>, 32> themeNames = {{
    {"house", "go-home"},
    {"doc.richtext", "x-office-presentation"},
    {"checklist", "view-list-details"},
    {"textformat.size", "format-text-bold"},
    {"globe", "applications-internet"},
    {"rectangle.on.rectangle", "view-paged"},
    {"doc.text.magnifyingglass", "document-properties"},
    {"wand.and.stars", "tools-wizard"},
    {"paintpalette", "applications-graphics"},
    {"square.stack.3d.up", "folder-templates"},
    {"textformat.alt", "preferences-desktop-font"},
    {"swatchpalette", "preferences-desktop-color"},
    {"folder", "folder-open"},
    {"plus", "list-add"},
    {"square.and.arrow.down.on.square", "document-import"},
    {"xmark.circle", "window-close"},
    {"square.and.arrow.down", "document-save"},
    {"square.and.arrow.up", "document-export"},
    {"pencil", "document-edit"},
    {"plus.square.on.square", "edit-copy"},
    {"character.cursor.ibeam", "edit-rename"},
    {"arrow.down.app", "system-software-install"},
    {"trash", "edit-delete"},
    {"textformat", "format-text-italic"},
    {"person.2", "system-users"},
    {"checkmark.seal", "dialog-ok-apply"},
    {"eye", "document-preview"},
    {"doc.fill", "text-x-generic"},
    {"sparkles", "starred"},
    {"info.circle", "dialog-information"},
    {"checkmark.circle", "emblem-default"},
    {"exclamationmark.triangle", "dialog-warning"},
}};

// A neutral rounded square with the symbol's initial, for desktops without an icon theme.
QIcon drawnIcon(std::string_view symbol) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 120), 2));
    painter.setBrush(QColor(235, 235, 240));
    painter.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    const QChar initial = symbol.empty() ? QChar('?') : QChar(symbol.front()).toUpper();
    painter.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QString(initial));
    return QIcon(pixmap);
}

}  // namespace

QIcon symbolIcon(std::string_view symbol) {
    for (const auto& [name, themeName] : themeNames)
        if (name == symbol) return QIcon::fromTheme(themeName, drawnIcon(symbol));
    return drawnIcon(symbol);
}

}  // namespace TavolinWidgets
