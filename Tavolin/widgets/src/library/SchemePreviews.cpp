/*
 * Paints two sample cards for a theme, one for its colors and one for its fonts. The color card
 * draws everything by hand in paintEvent from the scheme it holds, stepping down the card with the
 * constants below. sizeHint adds up the same steps, so a change to one has to be made in the other
 * too. The font card paints just its background and leaves the text to two child labels, whose
 * fonts setFaces replaces.
 */
#include <TavolinWidgets/library/SchemePreviews.hpp>

#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../UIText.hpp"

#include <Tavolin/library/SchemeSupport.hpp>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>

namespace TavolinWidgets {

using Themes::ThemeColorSlot;

namespace {

constexpr int cardPadding = 14;
constexpr int cardSpacing = 10;
constexpr int barHeight = 8;
constexpr int barSpacing = 5;
constexpr int dotSize = 12;
constexpr int dotSpacing = 6;

// The samples' sizes (17 and 13) are meant as screen pixels; at the usual
// 96 dpi a Qt point is a third larger than that.
QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    // A pixel size replaces whatever point size the base font carried; its family stays.
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor slotColor(const Themes::ThemeColorScheme& scheme, ThemeColorSlot slot) {
    return Tavolin::qColor(Tavolin::displayBytes(scheme[slot]));
}

// This font and linkFont serve both sizeHint and paintEvent, so the measured line heights are
// those of the text that is drawn.
QFont titleFont(const QWidget& widget) {
    return FormStyle::headlineFont(widget);
}

QFont linkFont(const QWidget& widget) {
    QFont font = FormStyle::captionFont(widget);
    font.setUnderline(true);
    return font;
}

}  // namespace

ColorSchemePreview::ColorSchemePreview(const Themes::ThemeColorScheme& scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme) {
    setObjectName("colorSchemePreview");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColorSchemePreview::setScheme(const Themes::ThemeColorScheme& scheme) {
    // An equal scheme costs no repaint. A different one needs no new layout either, because
    // sizeHint doesn't depend on the colors.
    if (scheme == scheme_) return;
    scheme_ = scheme;
    update();
}

QSize ColorSchemePreview::sizeHint() const {
    // The fixed parts come to 104: 14 + 10 + 24 for the bars + 10 between them + 10 + 12 + 10 +
    // 14. The title and link line heights are added to that, and the Fixed vertical policy makes
    // the sum the card's height in a layout.
    const int height = cardPadding + QFontMetrics(titleFont(*this)).height() + cardSpacing + 3 * barHeight +
                       2 * barSpacing + cardSpacing + dotSize + cardSpacing + QFontMetrics(linkFont(*this)).height() +
                       cardPadding;
    return {230, height};
}

QSize ColorSchemePreview::minimumSizeHint() const {
    // The row of dots is the part that can't shrink: 28 + 72 + 30 = 130 pixels. The bars scale
    // with the width instead.
    return {2 * cardPadding + 6 * dotSize + 5 * dotSpacing, sizeHint().height()};
}

void ColorSchemePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centered on its path, so the half-pixel inset keeps the whole outline
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor separator = palette().color(QPalette::Mid);
    separator.setAlphaF(0.6);
    painter.setPen(QPen(separator, 1));
    painter.setBrush(slotColor(scheme_, ThemeColorSlot::light1));
    painter.drawRoundedRect(card, 8, 8);

    const QRectF content = QRectF(rect()).adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    double y = content.top();
    const QFont title = titleFont(*this);
    painter.setFont(title);
    painter.setPen(slotColor(scheme_, ThemeColorSlot::dark2));
    const int titleHeight = QFontMetrics(title).height();
    painter.drawText(QRectF(content.left(), y, content.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     ColorSchemePreview::titleText);
    y += titleHeight + cardSpacing;

    // Each fraction is a share of the content width: at the hinted 230 pixels the content is 202
    // wide, and the bars are about 182, 121 and 152.
    const std::array<std::pair<ThemeColorSlot, double>, 3> bars{
        {{ThemeColorSlot::accent1, 0.9}, {ThemeColorSlot::accent2, 0.6}, {ThemeColorSlot::accent3, 0.75}}};
    painter.setPen(Qt::NoPen);
    for (const auto& [slot, fraction] : bars) {
        painter.setBrush(slotColor(scheme_, slot));
        painter.drawRoundedRect(QRectF(content.left(), y, content.width() * fraction, barHeight), 2, 2);
        y += barHeight + barSpacing;
    }
    // The loop has also added barSpacing after the last bar. This tops the 5 up to the 10 of
    // cardSpacing; adding all of cardSpacing would push the rows below past the height sizeHint
    // counted.
    y += cardSpacing - barSpacing;

    const std::array<ThemeColorSlot, 6> dots{ThemeColorSlot::accent1, ThemeColorSlot::accent2, ThemeColorSlot::accent3,
                                             ThemeColorSlot::accent4, ThemeColorSlot::accent5, ThemeColorSlot::accent6};
    // At the minimum width the dots start at 14, 32 and so on up to 104, and the last ends at 116,
    // just at the right padding. The pen is still off from the bars, so they have no outline.
    double x = content.left();
    for (const auto slot : dots) {
        painter.setBrush(slotColor(scheme_, slot));
        painter.drawEllipse(QRectF(x, y, dotSize, dotSize));
        x += dotSize + dotSpacing;
    }
    y += dotSize + cardSpacing;

    const QFont link = linkFont(*this);
    painter.setFont(link);
    painter.setPen(slotColor(scheme_, ThemeColorSlot::hyperlink));
    painter.drawText(QRectF(content.left(), y, content.width(), QFontMetrics(link).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, ColorSchemePreview::linkText);
}

FontSchemePreview::FontSchemePreview(QWidget* parent) : QWidget(parent) {
    setObjectName("fontSchemePreview");
    auto* layout = Layouts::column(this, 6, {12, 12, 12, 12});
    // Iterating over the addresses of the members lets one loop both create the labels and store
    // them.
    for (QLabel** sampleLabel : {&major_, &minor_}) {
        *sampleLabel = new QLabel(text(sample), this);
        (*sampleLabel)->setTextFormat(Qt::PlainText);
        layout->addWidget(*sampleLabel);
    }
    major_->setObjectName("headingsSample");
    minor_->setObjectName("bodySample");
    // Empty names put both labels in the system font until a caller sets faces.
    setFaces("", "");
}

void FontSchemePreview::setFaces(const std::string& major, const std::string& minor) {
    // Each call starts from the system font, so nothing of an earlier face remains. An empty face
    // keeps the system family with systemWeight, DemiBold for the heading; a named face is shown
    // in Normal weight in both labels.
    const auto apply = [this](QLabel* sampleLabel, const std::string& face, int pixels, QFont::Weight systemWeight) {
        QFont font = pixelFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont), pixels,
                               face.empty() ? systemWeight : QFont::Normal);
        if (!face.empty()) font.setFamilies({text(face)});
        sampleLabel->setFont(font);
    };
    apply(major_, major, 17, QFont::DemiBold);
    apply(minor_, minor, 13, QFont::Normal);
}

void FontSchemePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Mid);
    fill.setAlphaF(0.4 * 0.5);  // a faint fill, as the quaternary fill at 40 %
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Qt paints a parent before its children, so this fill lies behind the sample labels.
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace TavolinWidgets
