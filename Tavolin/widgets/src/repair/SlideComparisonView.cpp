/*
 * Shows the before and after images of a chosen slide, with controls for the slide, the single
 * view and the zoom. The controls write to the SlideComparison, and its signals bring the result
 * back to the widgets. The work is split in two: showContent() decodes the images and picks
 * between result, failure and progress, while showPages() only scales and shows what is already
 * decoded. That way a change of zoom or view needs no new decoding.
 */
#include <TavolinWidgets/repair/SlideComparisonView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include <Tavolin/presentation/CountFormat.hpp>

#include "../UIText.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavolinWidgets {

using Tavolin::SlideComparison;

namespace {

/// The slider works in hundredths of the zoom factor.
constexpr int zoomSteps = 100;
/// Beyond this the images scroll inside the row instead of making the tab taller.
constexpr int maximumScrollerHeight = 560;

// Plain text format keeps Qt from reading markup in whatever is shown here.
QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(FormStyle::captionFont(*label));
    return label;
}

}  // namespace

// Takes over the comparison as a child, builds the widgets, connects them and then copies the
// comparison's present values into the controls. showContent() comes last because it needs every
// widget to exist.
SlideComparisonView::SlideComparisonView(SlideComparison* comparison, QWidget* parent)
    : QWidget(parent), comparison_(comparison) {
    setObjectName("slideComparison");
    comparison_->setParent(this);
    auto* layout = Layouts::column(this);

    auto* controls = Layouts::row(nullptr);
    auto* slideLabel = new QLabel(SlideComparison::slideTitle, this);
    picker_ = new QComboBox(this);
    picker_->setObjectName("comparisonSlide");
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    slideLabel->setBuddy(picker_);
    // The text follows the user's locale while the item data keeps the number as a qlonglong.
    // Later lookups search with that same type.
    for (const auto page : comparison_->pages())
        picker_->addItem(QLocale().toString(static_cast<qlonglong>(page)), QVariant::fromValue<qlonglong>(page));
    single_ = new QCheckBox(SlideComparison::switchTitle, this);
    single_->setObjectName("comparisonSingle");
    after_ = new QCheckBox(SlideComparison::afterTitle, this);
    after_->setObjectName("comparisonAfter");
    zoom_ = new QSlider(Qt::Horizontal, this);
    zoom_->setObjectName("comparisonZoom");
    zoom_->setRange(static_cast<int>(SlideComparison::minimumScale * zoomSteps),
                    static_cast<int>(SlideComparison::maximumScale * zoomSteps));
    zoom_->setFixedWidth(80);
    zoom_->setAccessibleName(SlideComparison::zoomLabel);
    controls->addWidget(slideLabel, 0, Qt::AlignVCenter);
    controls->addWidget(picker_, 0, Qt::AlignVCenter);
    controls->addWidget(single_, 0, Qt::AlignVCenter);
    controls->addWidget(after_, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    controls->addWidget(zoom_, 0, Qt::AlignVCenter);
    layout->addLayout(controls);

    scroller_ = new QScrollArea(this);
    scroller_->setObjectName("comparisonImages");
    // Always on, so the height showPages() adds for this bar is always filled by it.
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setFrameShape(QFrame::NoFrame);
    // The images take the room they need; the row scrolls when the viewport is smaller.
    scroller_->setWidgetResizable(true);
    scroller_->viewport()->setBackgroundRole(QPalette::Base);
    auto* images = new QWidget;
    auto* columns = Layouts::row(images);
    before_ = makeColumn(SlideComparison::beforeCaption, images);
    afterColumn_ = makeColumn(SlideComparison::afterCaption, images);
    columns->addWidget(before_.widget, 0, Qt::AlignVCenter);
    columns->addWidget(afterColumn_.widget, 0, Qt::AlignVCenter);
    // Keeps the columns at the left when they are narrower than the viewport.
    columns->addStretch(1);
    scroller_->setWidget(images);
    layout->addWidget(scroller_);
    summary_ = captionLabel({}, this);
    summary_->setObjectName("comparisonSummary");
    layout->addWidget(summary_);
    notices_ = captionLabel({}, this);
    notices_->setObjectName("comparisonNotices");
    QPalette palette = notices_->palette();
    palette.setColor(QPalette::WindowText, FormStyle::secondaryColor(*notices_));
    notices_->setPalette(palette);
    layout->addWidget(notices_);

    failure_ = new QWidget(this);
    failure_->setObjectName("comparisonFailure");
    auto* failureRow = Layouts::row(failure_);
    auto* icon = new QLabel(failure_);
    icon->setPixmap(symbolIcon("exclamationmark.triangle").pixmap(16, 16));
    failureRow->addWidget(icon, 0, Qt::AlignTop);
    auto* failureText = new QLabel(SlideComparison::unavailable, failure_);
    failureText->setTextFormat(Qt::PlainText);
    failureText->setWordWrap(true);
    failureRow->addWidget(failureText, 1);
    layout->addWidget(failure_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("comparisonProgress");
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(200);
    layout->addWidget(progress_);

    // activated comes from the user's choice and not from setCurrentIndex(), so the
    // selectionChanged handler below can move the picker without setting the selection again.
    connect(picker_, &QComboBox::activated, this,
            [this](int index) { comparison_->setSelection(picker_->itemData(index).toLongLong()); });
    connect(single_, &QCheckBox::toggled, comparison_, &SlideComparison::setSingle);
    connect(after_, &QCheckBox::toggled, comparison_, &SlideComparison::setAfter);
    connect(zoom_, &QSlider::valueChanged, this,
            [this](int value) { comparison_->setScale(static_cast<double>(value) / zoomSteps); });
    connect(comparison_, &SlideComparison::selectionChanged, this, [this] {
        // A selection that is not among the items gives -1, which leaves the picker without a
        // current entry.
        picker_->setCurrentIndex(picker_->findData(QVariant::fromValue<qlonglong>(comparison_->selection())));
    });
    connect(comparison_, &SlideComparison::contentChanged, this, &SlideComparisonView::showContent);
    connect(comparison_, &SlideComparison::presentationChanged, this, &SlideComparisonView::showPages);

    picker_->setCurrentIndex(picker_->findData(QVariant::fromValue<qlonglong>(comparison_->selection())));
    single_->setChecked(comparison_->single());
    after_->setChecked(comparison_->after());
    // Rounded because a product such as 1.15 * 100 lands just below 115, and a plain cast would
    // cut it to 114. The slider is already connected, so the value it takes on goes back to the
    // comparison in whole hundredths.
    zoom_->setValue(static_cast<int>(std::lround(comparison_->scale() * zoomSteps)));
    showContent();
}

// The title must stay the first item of the stack: showPages() takes item 0 as the caption when it
// measures the column. The returned pointers do not own the widgets, which belong to the parent.
SlideComparisonView::Column SlideComparisonView::makeColumn(const char* caption, QWidget* parent) {
    Column column;
    column.widget = new QWidget(parent);
    auto* stack = Layouts::column(column.widget);
    auto* title = new QLabel(caption, column.widget);
    title->setFont(FormStyle::scaledFont(*title, 0.85, QFont::Bold));
    stack->addWidget(title);
    column.image = new QLabel(column.widget);
    // A hairline around the slide, so a white slide still shows its edges.
    column.image->setFrameStyle(QFrame::Box | QFrame::Plain);
    column.image->setLineWidth(1);
    QPalette palette = column.image->palette();
    // A plain frame is drawn in the WindowText colour, so changing that entry is what tints the
    // hairline.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
    column.image->setPalette(palette);
    stack->addWidget(column.image);
    stack->addStretch(1);
    return column;
}

void SlideComparisonView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also sends show events when the window system restores a window, so appear() can be
    // called more than once for the same view.
    comparison_->appear();
}

// Exactly one of three states is visible: the images with their summary and notices when there is
// a pair, the failure row when there is none and the comparison failed, and the progress bar
// otherwise.
void SlideComparisonView::showContent() {
    const auto& pair = comparison_->pair();
    // Cleared first, so a missing pair or undecodable data cannot leave the previous slide's image
    // in place.
    before_.pixmap = QPixmap();
    afterColumn_.pixmap = QPixmap();
    if (pair) {
        // Bytes that are no image leave the column with its caption alone.
        before_.pixmap.loadFromData(pair->first.data.data(), static_cast<uint>(pair->first.data.size()), "PNG");
        afterColumn_.pixmap.loadFromData(pair->second.data.data(), static_cast<uint>(pair->second.data.size()), "PNG");
        const auto counts = Tavolin::ComparisonCounts::of(*pair);
        summary_->setText(QStringLiteral("Changed line counts: %1 \u00b7 Possible overflow: %2")
                              .arg(counts.changedLineCounts)
                              .arg(counts.possibleOverflow));
        notices_->setText(QStringLiteral("Approximate rendering \u00b7 ") +
                          text(Tavolin::formatCount(counts.renderingNotices, "rendering notice", "rendering notices")));
    }
    scroller_->setVisible(pair.has_value());
    summary_->setVisible(pair.has_value());
    notices_->setVisible(pair.has_value());
    failure_->setVisible(!pair && comparison_->failed());
    progress_->setVisible(!pair && !comparison_->failed());
    showPages();
}

void SlideComparisonView::showPages() {
    // Set before the early return, so the switch follows the single mode even while no pair is
    // there.
    after_->setVisible(comparison_->single());
    if (!comparison_->pair()) return;
    const int width = static_cast<int>(std::lround(comparison_->imageWidth()));
    int tallest = 0;
    // A hidden column is scaled too, but does not count towards the height.
    for (auto* column : {&before_, &afterColumn_}) {
        const bool shown = column == &before_ ? comparison_->showsBefore() : comparison_->showsAfter();
        column->widget->setVisible(shown);
        if (column->pixmap.isNull()) {
            column->image->clear();
            column->image->hide();
            continue;
        }
        // Always scaled from the decoded original and not from the last result, so repeated
        // zooming does not add up blur.
        const QPixmap scaled = column->pixmap.scaledToWidth(width, Qt::SmoothTransformation);
        column->image->setPixmap(scaled);
        // The 2 extra pixels are the hairline on both sides: an image of 640 by 360 needs a label
        // of 642 by 362.
        column->image->setFixedSize(scaled.size() + QSize(2, 2));
        column->image->show();
        if (shown) tallest = std::max(tallest, scaled.height());
    }
    // Measured here rather than asked of the nested layouts, which settle only after this returns.
    const auto* caption = before_.widget->layout()->itemAt(0)->widget();
    // A caption of 14, spacing of 6 and an image of 360 give 382. With a scroll bar of 15 the row
    // becomes 397 high; an image of 600 would need 637 and is held at 560, where the vertical bar
    // takes over.
    const int columnHeight = caption->sizeHint().height() + before_.widget->layout()->spacing() + tallest + 2;
    scroller_->setFixedHeight(
        std::min(columnHeight + scroller_->horizontalScrollBar()->sizeHint().height(), maximumScrollerHeight));
}

}  // namespace TavolinWidgets
