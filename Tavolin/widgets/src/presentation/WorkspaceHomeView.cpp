/*
 * Builds the start page: an opening row with a drawing, a card for continuing with a file, a grid
 * of library cards and a closing line. All of it is laid out once in the WorkspaceHomeView
 * constructor; afterwards updateContinueCard() alone reacts to the model, by showing or hiding
 * that card and setting its file name. The page's buttons and library cards act through home_.
 * Cards and drawing are painted by hand with paintRoundedCard(), and they read the base colour at
 * each paint, so they follow a change of palette.
 */
#include <TavolinWidgets/presentation/WorkspaceHomeView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include "../GroupedRebuild.hpp"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

namespace {

using namespace Tavolin;

/// The start page's cards keep their content this far from their rounded edges.
constexpr QMargins homeCardPadding{22, 22, 22, 22};

// There is no default case, so the compiler can warn when a Tint is added without a colour.
QColor colour(Tint tint) {
    switch (tint) {
        case Tint::purple:
            return QColor(0xAF, 0x52, 0xDE);
        case Tint::orange:
            return QColor(0xFF, 0x95, 0x00);
        case Tint::blue:
            return QColor(0x00, 0x7A, 0xFF);
        case Tint::mint:
            return QColor(0x00, 0xC7, 0xBE);
        case Tint::indigo:
            return QColor(0x58, 0x56, 0xD6);
    }
    // Reached only by a value that none of the cases covers.
    return Qt::gray;
}

// Replaces the colour's alpha and does not scale it; alpha runs from 0 to 1. The colour is taken
// by value, so the caller's own stays as it was.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// The symbol's shape filled with a gradient of the tint, top lighter than bottom.
QPixmap tintedSymbol(const char* symbol, int size, const QColor& tint) {
    QPixmap shape = symbolIcon(symbol).pixmap(size, size);
    QPainter painter(&shape);
    // SourceIn lets the fill through only in proportion to the alpha already in the pixmap, so the
    // gradient takes the symbol's outline and keeps its soft edges.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QLinearGradient gradient(0, 0, 0, size);
    // A factor of 130 asks for a colour 30 percent brighter than the tint.
    gradient.setColorAt(0, tint.lighter(130));
    gradient.setColorAt(1, tint);
    painter.fillRect(shape.rect(), gradient);
    return shape;
}

// Leaves its pen and brush set on the painter, so a caller that goes on drawing must choose its
// own. Switching on antialiasing is also left to the caller.
void paintRoundedCard(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border) {
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The pen is 1 wide and centred on the outline, so the outline moves in by half of that. In a
    // rectangle 200 wide the border runs along 0.5 and 199.5 and fills the first and last pixel;
    // without the inset half of it would be cut off.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A rounded card behind whatever the widget holds, drawn in the base colour.
class CardFrame : public QWidget {
public:
    explicit CardFrame(QWidget* parent) : QWidget(parent) {}

protected:
    // Child widgets are painted after their parent, so the content appears on top of the card.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(painter, rect(), 18, palette().color(QPalette::Base),
                         withAlpha(palette().color(QPalette::Mid), 0.5));
    }
};

// A library card: the whole card is one button.
class LibraryCardButton : public QAbstractButton {
public:
    // The children are plain labels that do not handle mouse clicks, so a click on one of them
    // reaches the button itself.
    LibraryCardButton(const LibraryCard& card, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(card.title);
        // paintEvent() does not draw this text, as the title label below shows it. It still gives
        // the button a name for assistive tools.
        setText(card.title);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(190);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* layout = Layouts::column(this, 12, homeCardPadding);
        auto* symbol = new QLabel(this);
        symbol->setPixmap(tintedSymbol(card.symbol, 32, colour(card.tint)));
        symbol->setFixedHeight(36);
        layout->addWidget(symbol);
        auto* title = new QLabel(card.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(FormStyle::headlineFont(*this));
        layout->addWidget(title);
        auto* text = new QLabel(card.text, this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setForegroundRole(QPalette::PlaceholderText);
        // An explicit minimum replaces the one the label would work out from its text, so a long
        // word does not keep the card from getting narrower.
        text->setMinimumWidth(10);
        layout->addWidget(text);
        // Takes the spare height, so the arrow stays at the bottom when a taller neighbour
        // stretches the card.
        layout->addStretch(1);
        auto* arrow = new QLabel(this);
        arrow->setPixmap(symbolIcon("arrow.up.right").pixmap(14, 14));
        arrow->setEnabled(false);  // the tertiary style
        layout->addWidget(arrow, 0, Qt::AlignRight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pointer and focus show in the border alone, which goes from half to nine tenths opaque.
        const QColor border = withAlpha(palette().color(QPalette::Mid), underMouse() || hasFocus() ? 0.9 : 0.5);
        paintRoundedCard(painter, rect(), 18, palette().color(QPalette::Base), border);
    }
};

// Plain text is set outright, so angle brackets in a string are shown and not read as markup.
QLabel* wrappingLabel(const QString& text, const QFont& font, bool secondary, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

DeckIllustration::DeckIllustration(QWidget* parent) : QWidget(parent) {
    setObjectName("deckIllustration");
    // paintEvent() centres the drawing but does not scale it, so the widget is held to the one
    // size that fits.
    setFixedSize(sizeHint());
}

// The drawing is 235 by 155 with the cards turned and moved out of it, so the widget leaves them room.
QSize DeckIllustration::sizeHint() const {
    // The mint card reaches furthest to the side. Turned by 13 degrees it has a half width of
    // about 88, and its offset of 34 brings that to about 122 from the centre, within the 150
    // there are.
    return {300, 190};
}

void DeckIllustration::paintEvent(QPaintEvent*) {
    struct Slide {
        Tint tint;
        const char* symbol;
        double rotation;  // degrees, clockwise
        QPointF offset;
    };
    // Painted in this order, so the blue card, neither turned nor moved, ends up on top of the
    // other two.
    static constexpr Slide slides[] = {
        {Tint::mint, "chart.bar.fill", -13, {-34, 10}},
        {Tint::indigo, "sparkles", 9, {32, -8}},
        {Tint::blue, "textformat", 0, {0, 0}},
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF card(155, 115);
    const QColor base = palette().color(QPalette::Base);
    for (const auto& slide : slides) {
        const QColor tint = colour(slide.tint);
        painter.save();
        // The shift comes before the turn, so the offset is measured along the widget's own axes.
        // The card's bounds are centred on the new origin, which makes it turn about its middle.
        painter.translate(QPointF(width() / 2.0, height() / 2.0) + slide.offset);
        painter.rotate(slide.rotation);
        const QRectF bounds(QPointF(-card.width() / 2, -card.height() / 2), card);
        // A soft shadow 5 points down: rings of the tint, fainter outwards.
        painter.setPen(Qt::NoPen);
        // Draws four shapes, 10, 7, 4 and 1 points larger than the card on each side, one over the
        // other. Each is about 4.5 percent opaque, so the outer rim has one layer and the part
        // next to the card has four, about 17 percent together.
        for (int ring = 10; ring >= 1; ring -= 3) {
            painter.setBrush(withAlpha(tint, 0.13 * 0.35));
            // The radius grows with the ring, so the corners stay concentric with the card's: ring
            // 10 has a radius of 23 around the card's 13.
            painter.drawRoundedRect(bounds.translated(0, 5).adjusted(-ring, -ring, ring, ring), 13 + ring, 13 + ring);
        }
        paintRoundedCard(painter, bounds, 13, base, withAlpha(tint, 0.22));
        const QPointF origin = bounds.topLeft() + QPointF(20, 20);
        painter.drawPixmap(origin, tintedSymbol(slide.symbol, 34, tint));
        // paintRoundedCard() has left its border pen set, which would outline the bars below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(tint, 0.6));
        // The bar starts 44 below the symbol's top, and as the symbol is 34 high that leaves a gap
        // of 10. A radius of half the bar's height makes its ends fully round.
        painter.drawRoundedRect(QRectF(origin + QPointF(0, 44), QSizeF(70, 5)), 2.5, 2.5);
        painter.setBrush(withAlpha(tint, 0.2));
        painter.drawRoundedRect(QRectF(origin + QPointF(0, 59), QSizeF(95, 4)), 2, 2);
        // Undoes the shift and the turn; without it the next card would be placed relative to this
        // one.
        painter.restore();
    }
}

// The build methods run in page order from top to bottom. buildContinueCard() must run before
// updateContinueCard(), which uses the card and the label it stores.
WorkspaceHomeView::WorkspaceHomeView(CommandRelay& relay, InspectorModel& inspector, QWidget* parent)
    : QWidget(parent), home_(relay, inspector) {
    setObjectName("home");
    setWindowTitle(WorkspaceHome::navigationTitle);
    auto* outer = Layouts::row(this);
    auto* column = new QWidget(this);
    column->setMaximumWidth(1050);
    // The spacers grow only once the column has reached its widest, which centres it.
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    auto* layout = Layouts::column(column, 28, {32, 32, 32, 32});
    layout->addWidget(buildOpeningRow());
    layout->addWidget(buildContinueCard());
    auto* heading = new QLabel(WorkspaceHome::libraryHeading, column);
    heading->setFont(FormStyle::scaledFont(*this, 1.45, QFont::Bold));
    layout->addWidget(heading);
    layout->addWidget(buildLibraryGrid());

    auto* road = new QWidget(column);
    auto* roadLayout = Layouts::row(road, 6, {0, 8, 0, 0});
    auto* shield = new QLabel(road);
    shield->setPixmap(symbolIcon("checkmark.shield").pixmap(16, 16));
    roadLayout->addWidget(shield);
    roadLayout->addWidget(wrappingLabel(WorkspaceHome::roadLine, font(), true, road), 1);
    layout->addWidget(road);
    layout->addStretch(1);

    // Only the continue card depends on the model, so the rest of the page is left as it is.
    new GroupedRebuild(inspector, {&InspectorModel::inventoryChanged, &InspectorModel::urlChanged}, this,
                       [this] { updateContinueCard(); });
    // The signals tell of changes only, so the state at the start is set here.
    updateContinueCard();
}

QWidget* WorkspaceHomeView::buildOpeningRow() {
    auto* row = new QWidget(this);
    auto* layout = Layouts::row(row, 24, {0, 16, 0, 16});
    auto* words = Layouts::column(nullptr, 12);
    words->addStretch(1);  // with the one below, centres the words beside the taller drawing
    // Wraps in a narrow window rather than pushing the drawing out of the page.
    words->addWidget(wrappingLabel(WorkspaceHome::heading, FormStyle::scaledFont(*this, 2.2, QFont::Bold), false, row));
    words->addWidget(wrappingLabel(WorkspaceHome::invitation, FormStyle::scaledFont(*this, 1.25), true, row));
    auto* open = new QPushButton(symbolIcon("folder"), WorkspaceHome::openTitle, row);
    open->setObjectName("homeOpenButton");
    open->setDefault(true);
    open->setMinimumHeight(36);
    open->setIconSize(QSize(18, 18));
    open->setFont(FormStyle::scaledFont(*this, 1.1, QFont::DemiBold));
    connect(open, &QPushButton::clicked, this, [this] { home_.openPresentation(); });
    words->addWidget(open, 0, Qt::AlignLeft);
    words->addWidget(wrappingLabel(WorkspaceHome::dropHint, FormStyle::captionFont(*this), true, row));
    words->addStretch(1);
    layout->addLayout(words, 1);
    layout->addWidget(new DeckIllustration(row), 0, Qt::AlignVCenter);
    return row;
}

// Stores continueCard_ and continueName_, which updateContinueCard() works on later. The name is
// left empty here, as its text depends on the model.
QWidget* WorkspaceHomeView::buildContinueCard() {
    continueCard_ = new CardFrame(this);
    continueCard_->setObjectName("continueCard");
    auto* layout = Layouts::column(continueCard_, 16, homeCardPadding);
    auto* title = Layouts::row(nullptr, 8);
    auto* icon = new QLabel(continueCard_);
    icon->setPixmap(symbolIcon("doc.richtext").pixmap(18, 18));
    title->addWidget(icon);
    auto* words = new QLabel(WorkspaceHome::continueTitle, continueCard_);
    words->setFont(FormStyle::headlineFont(*this));
    title->addWidget(words, 1);
    layout->addLayout(title);
    continueName_ = new QLabel(continueCard_);
    continueName_->setObjectName("continueFileName");
    continueName_->setTextFormat(Qt::PlainText);  // a name from the file system, never markup
    continueName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    continueName_->setWordWrap(true);
    continueName_->setFont(FormStyle::scaledFont(*this, 1.45));
    layout->addWidget(continueName_);
    auto* buttons = Layouts::row(nullptr, 12);
    for (const auto& button : WorkspaceHome::continueButtons) {
        auto* push = new QPushButton(button.title, continueCard_);
        // The target is copied into the lambda, so each button keeps its own after the loop has
        // moved on.
        connect(push, &QPushButton::clicked, this, [this, target = button.target] { home_.show(target); });
        buttons->addWidget(push);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return continueCard_;
}

QWidget* WorkspaceHomeView::buildLibraryGrid() {
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(18);
    layout->setVerticalSpacing(18);
    int position = 0;
    for (const auto& card : WorkspaceHome::libraryCards) {
        auto* button = new LibraryCardButton(card, grid);
        connect(button, &QAbstractButton::clicked, this, [this, target = card.target] { home_.show(target); });
        // Fills the grid row by row, two to a row: position 2, the third card, gives row 1 and
        // column 0. With an odd number of cards the last place stays empty.
        layout->addWidget(button, position / 2, position % 2);
        ++position;
    }
    // Equal factors share the spare width evenly between the columns, whatever the cards hold.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

void WorkspaceHomeView::updateContinueCard() {
    // A hidden card takes no room in the column, so the library heading moves up into its place.
    // The name is set in both cases, so it is current whenever the card appears.
    continueCard_->setVisible(home_.showsContinueCard());
    continueName_->setText(QString::fromStdString(home_.continueFileName()));
}

}  // namespace TavolinWidgets
