#pragma once
// Symbol names stay data throughout the app; this is the one place that turns
// them into icons. Each symbol maps to the freedesktop icon name that shows the
// same idea, taken from the desktop's icon theme when it has one, and to a
// picture bundled with the app for desktops without: no icon is ever missing.
// A status symbol shows a picture of its meaning (done, a notice, a warning)
// whichever of the two supplies it.
#include <QColor>
#include <QObject>
#include <QIcon>
#include <QPixmap>

#include <string_view>

class QLabel;
class QWidget;

namespace TavolinWidgets {

/// The theme's icon for the symbol, else the bundled picture; a symbol the
/// table lacks shows the generic document. The same icon comes back on every
/// call, with the sizes it has already drawn.
QIcon symbolIcon(std::string_view symbol);

/// The bundled picture alone, as a desktop without an icon theme shows it.
QIcon bundledSymbolIcon(std::string_view symbol);

/// Whether the table maps the symbol.
bool isMappedSymbol(std::string_view symbol);

/// The symbol's shape in one colour, as a monochrome symbol is drawn in a tint.
QPixmap tintedSymbolPixmap(std::string_view symbol, QSize size, const QColor& tint);

/// A label showing the tinted symbol `side` points square, sharp at the
/// screen's pixel ratio; decoration only, so it has no accessible name.
QLabel* tintedSymbolLabel(std::string_view symbol, int side, const QColor& tint, QWidget* parent);

/// Looks up every symbol's picture ahead of its first use, one symbol per turn of the event
/// loop while `owner` lives, so the page that first shows many symbols does not read them all
/// at once. Later calls do nothing.
void prepareSymbolIcons(QObject& owner);

/// The app's own icon, for its windows.
QIcon applicationIcon();

}  // namespace TavolinWidgets
