#include <TavolinWidgets/SymbolIcon.hpp>

#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>

#include <array>
#include <utility>

namespace TavolinWidgets {

namespace {

struct SymbolMapping {
    std::string_view symbol;
    /// The freedesktop icon name that shows the same idea.
    const char* themeName;
    /// The bundled picture, a file of the "symbols" resources without its ".svg".
    const char* bundled;
};

// The pictures of the four meanings a status line can have. A status symbol
// falls back to the one of its meaning, in the theme and in the bundle alike:
// a "done" must never show as an alarm, nor a notice as a stop sign.
constexpr const char* success = "emblem-default";
constexpr const char* information = "dialog-information";
constexpr const char* warning = "dialog-warning";

constexpr std::array<SymbolMapping, 59> symbols = {{
    {"house", "go-home", "go-home"},
    {"doc.richtext", "x-office-presentation", "x-office-presentation"},
    {"checklist", "view-list-details", "format-justify-left"},
    {"textformat.size", "format-text-bold", "format-text-bold"},
    {"globe", "applications-internet", "applications-internet"},
    {"rectangle.on.rectangle", "view-paged", "edit-copy"},
    {"doc.text.magnifyingglass", "document-properties", "document-properties"},
    {"wand.and.stars", "tools-wizard", "preferences-desktop-theme"},
    {"paintpalette", "applications-graphics", "applications-graphics"},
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
    {"checkmark.seal", "dialog-ok-apply", success},
    {"eye", "document-preview", "document-print-preview"},
    {"doc.fill", "text-x-generic", "text-x-generic"},
    {"sparkles", "starred", "star"},
    {"info.circle", "dialog-information", information},
    {"questionmark.circle", "dialog-question", information},
    {"checkmark.circle", "emblem-default", success},
    {"exclamationmark.triangle", "dialog-warning", warning},
    {"hourglass", "process-working", "image-loading"},
    {"power", "application-exit", "system-log-out"},
    {"doc.badge.ellipsis", "document-open-recent", "document-open"},
    {"paintpalette.fill", "applications-graphics", "applications-graphics"},
    {"square.stack.3d.up.fill", "folder-templates", "x-office-presentation-template"},
    {"swatchpalette.fill", "preferences-desktop-color", "preferences-desktop-wallpaper"},
    {"arrow.up.right", "go-jump", "go-jump"},
    {"checkmark.shield", "security-high", success},
    {"chart.bar.fill", "x-office-spreadsheet", "x-office-spreadsheet"},
    {"checkmark.circle.fill", "emblem-default", success},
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
    {"hand.raised", "dialog-information", information},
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

// Each icon is made once and handed out again: an icon keeps the sizes it has
// drawn, so views that rebuild draw no SVG a second time.
QIcon bundled(const char* picture) {
    static QHash<const char*, QIcon> made;
    auto found = made.find(picture);
    if (found == made.end())
        found =
            made.insert(picture, QIcon(QStringLiteral(":/symbols/") + QLatin1String(picture) + QStringLiteral(".svg")));
    return *found;
}

// The theme's icons are kept for the theme they came from; another theme looks them up again.
QIcon themed(const SymbolMapping& mapping) {
    static QHash<const SymbolMapping*, QIcon> made;
    static QString madeForTheme;
    if (QIcon::themeName() != madeForTheme) {
        made.clear();
        madeForTheme = QIcon::themeName();
    }
    auto found = made.find(&mapping);
    if (found == made.end()) {
        // As QIcon::fromTheme with a fallback decides, without reading the bundled picture for
        // an icon the theme has.
        QIcon icon = QIcon::fromTheme(QLatin1String(mapping.themeName));
        if (icon.isNull() || icon.availableSizes().isEmpty()) icon = bundled(mapping.bundled);
        found = made.insert(&mapping, icon);
    }
    return *found;
}

// A symbol's icon that looks its picture up when it is first drawn or measured. The window's
// menus and tool bar hold an icon for every command, and reading all their pictures while the
// window is built would hold its first frame back for pictures nobody has looked at yet.
class DeferredSymbolEngine final : public QIconEngine {
public:
    explicit DeferredSymbolEngine(const SymbolMapping& mapping) : mapping_(mapping) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return false; }  // the bundled picture is always there
    QString key() const override { return QStringLiteral("TavolinSymbol"); }
    QIconEngine* clone() const override { return new DeferredSymbolEngine(mapping_); }

private:
    // The theme's icon for the current theme, or the bundled picture, each made once.
    QIcon icon() const { return themed(mapping_); }

    const SymbolMapping& mapping_;
};

}  // namespace

QIcon symbolIcon(std::string_view symbol) {
    const auto* mapping = mappingOf(symbol);
    if (!mapping) return bundled(genericPicture);
    static QHash<const SymbolMapping*, QIcon> made;
    auto found = made.find(mapping);
    if (found == made.end()) found = made.insert(mapping, QIcon(new DeferredSymbolEngine(*mapping)));
    return *found;
}

// Reading a picture parses its SVG, a millisecond or more; a page's first build reads a dozen.
void prepareSymbolIcons(QObject& owner) {
    static bool started = false;
    if (std::exchange(started, true)) return;
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, next = std::size_t{0}]() mutable {
        if (next == symbols.size()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Lists measure and draw their rows' icons at the small size, plain and selected.
        const QIcon icon = themed(symbols[next++]);
        for (const auto mode : {QIcon::Normal, QIcon::Selected}) icon.pixmap(QSize(16, 16), mode);
    });
    timer->start(0);
}

QIcon bundledSymbolIcon(std::string_view symbol) {
    const auto* mapping = mappingOf(symbol);
    return bundled(mapping ? mapping->bundled : genericPicture);
}

bool isMappedSymbol(std::string_view symbol) {
    return mappingOf(symbol) != nullptr;
}

QPixmap tintedSymbolPixmap(std::string_view symbol, QSize size, const QColor& tint) {
    const QString key = QStringLiteral("tinted:%1:%2x%3:%4:%5")
                            .arg(QLatin1String(symbol.data(), static_cast<qsizetype>(symbol.size())))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint.rgba())
                            .arg(QIcon::themeName());
    QPixmap shape;
    if (QPixmapCache::find(key, &shape)) return shape;
    shape = symbolIcon(symbol).pixmap(size);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), tint);
    painter.end();
    QPixmapCache::insert(key, shape);
    return shape;
}

QLabel* tintedSymbolLabel(std::string_view symbol, int side, const QColor& tint, QWidget* parent) {
    auto* label = new QLabel(parent);
    const qreal scale = parent->devicePixelRatioF();
    QPixmap shape = tintedSymbolPixmap(symbol, QSize(side, side) * scale, tint);
    shape.setDevicePixelRatio(scale);
    label->setPixmap(shape);
    label->setAccessibleName(QString());
    return label;
}

// One icon for the application and its window, so its sizes are drawn once.
QIcon applicationIcon() {
    static const QIcon icon(QStringLiteral(":/app/tavolin.svg"));
    return icon;
}

}  // namespace TavolinWidgets
