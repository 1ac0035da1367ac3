// The layout helpers: a layout is flush unless it asks for margins (Qt would give
// a widget's own layout the style's), and the standard gap stays the style's or
// the enclosing layout's, as it was when pages built their layouts by hand.
#include <TavolinWidgets/form/Layouts.hpp>

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace TavolinWidgets;

TEST(LayoutsTests, AWidgetsOwnLayoutIsFlushUnlessItAsksForMargins) {
    QWidget page;
    EXPECT_EQ(Layouts::column(&page)->contentsMargins(), Margins::none);
    QWidget bar;
    EXPECT_EQ(Layouts::row(&bar, Spacing::standard, Margins::cardRow(9))->contentsMargins(), QMargins(14, 9, 14, 9));
}

TEST(LayoutsTests, TheStandardGapIsTheStylesOrTheEnclosingLayouts) {
    QWidget page;
    auto* column = Layouts::column(&page);
    EXPECT_EQ(column->spacing(), page.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &page));
    for (int gap : {Spacing::flush, Spacing::sections}) {
        SCOPED_TRACE(gap);
        QWidget card;
        auto* rows = Layouts::column(&card, gap);
        auto* nested = Layouts::row(nullptr);
        rows->addLayout(nested);
        EXPECT_EQ(nested->spacing(), gap);
        EXPECT_EQ(nested->contentsMargins(), Margins::none);
    }
}

}  // namespace
