#include <TavolinWidgets/repair/RebuiltSection.hpp>

#include <QVBoxLayout>

namespace TavolinWidgets {

RebuiltSection::RebuiltSection(Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void RebuiltSection::rebuild() {
    if (drawing_) {
        drawing_->hide();
        drawing_->deleteLater();
    }
    drawing_ = draw_(this);
    layout_->addWidget(drawing_);
}

}  // namespace TavolinWidgets
