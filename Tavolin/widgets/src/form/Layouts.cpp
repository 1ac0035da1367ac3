/*
 * Makes box layouts with explicit margins and spacing in place of the style's defaults.
 */
#include <TavolinWidgets/form/Layouts.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TavolinWidgets::Layouts {

namespace {

template <typename Layout>
Layout* spaced(Layout* layout, int gap, QMargins margins) {
    layout->setContentsMargins(margins);
    layout->setSpacing(gap);
    return layout;
}

}  // namespace

// With an owner the layout installs itself on that widget; with null it stays free until the
// caller adds it to another layout.
QVBoxLayout* column(QWidget* owner, int gap, QMargins margins) {
    return spaced(new QVBoxLayout(owner), gap, margins);
}

QHBoxLayout* row(QWidget* owner, int gap, QMargins margins) {
    return spaced(new QHBoxLayout(owner), gap, margins);
}

QVBoxLayout* pageColumn(QWidget* owner, QMargins margins) {
    return column(owner, Spacing::sections, margins);
}

}  // namespace TavolinWidgets::Layouts
