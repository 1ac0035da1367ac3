/*
 * Builds two display-only widgets: a header with a tinted symbol beside a bold title and a
 * subtitle, and a centred one-line notice on a pale yellow background. Both get their content in
 * the constructor, and the notice paints its own background on each repaint.
 */
#include <TavolinWidgets/library/LibraryPageHeader.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

// Plain text format stops Qt from guessing at rich text, so a title with angle brackets shows as
// written.
QLabel* plainLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

LibraryPageHeader::LibraryPageHeader(const QString& title, const QString& subtitle, std::string_view symbol,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName("libraryPageHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(18);
    auto* image = new QLabel(this);
    image->setPixmap(tintedSymbolPixmap(symbol, QSize(40, 40), palette().color(QPalette::Highlight)));
    row->addWidget(image, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto* heading = plainLabel(title, this);
    heading->setObjectName("headerTitle");
    heading->setFont(FormStyle::scaledFont(*heading, 1.4, QFont::Bold));
    auto* detail = plainLabel(subtitle, this);
    detail->setObjectName("headerSubtitle");
    detail->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(heading);
    texts->addWidget(detail);
    // The stretch factor gives the texts the width left over beside the symbol, so they wrap no
    // earlier than they must.
    row->addLayout(texts, 1);
}

RestartNoticeBanner::RestartNoticeBanner(QWidget* parent) : QWidget(parent) {
    setObjectName("restartNotice");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    row->addStretch(1);
    auto* image = new QLabel(this);
    image->setPixmap(symbolIcon("arrow.trianglehead.2.clockwise").pixmap(16, 16));
    row->addWidget(image);
    auto* words = plainLabel(message, this);
    words->setWordWrap(false);  // one short line; wrapping would break it beside the stretches
    row->addWidget(words);
    row->addStretch(1);
}

void RestartNoticeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor yellow(255, 204, 0);
    // At 15 percent opacity the window's own background shows through, so the tint works on light
    // and dark palettes.
    yellow.setAlphaF(0.15);
    painter.fillRect(rect(), yellow);
}

}  // namespace TavolinWidgets
