/*
 * Holds one widget produced by a draw function and swaps it for a newly drawn one on every
 * rebuild, the first during construction.
 */
#include <TavolinWidgets/repair/RebuiltSection.hpp>

#include <TavolinWidgets/form/Layouts.hpp>

#include <QVBoxLayout>

namespace TavolinWidgets {

RebuiltSection::RebuiltSection(Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {
    layout_ = Layouts::column(this, Spacing::flush);
    rebuild();
}

void RebuiltSection::rebuild() {
    if (drawing_) {
        // The old widget may be the sender of the signal behind this call, so its deletion waits.
        drawing_->hide();
        drawing_->deleteLater();
    }
    drawing_ = draw_(this);
    layout_->addWidget(drawing_);
}

}  // namespace TavolinWidgets
