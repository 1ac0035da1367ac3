/*
 * Builds the placeholder shown while there is no presentation to look at: icon, heading, sentence
 * and a button, stacked in one column. The constructor does all the work and nothing is changed
 * afterwards; a click on the button hands an open request to the relay.
 */
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormStyle.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

#include <Tavolin/CommandRelay.hpp>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavolinWidgets {

PresentationEmptyView::PresentationEmptyView(Tavolin::CommandRelay& relay, QWidget* parent) : QWidget(parent) {
    setObjectName("presentationEmpty");
    auto* layout = Layouts::column(this, 10, {48, 48, 48, 48});
    layout->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon("doc.badge.ellipsis").pixmap(48, 48));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(title, this);
    heading->setFont(FormStyle::scaledFont(*this, 1.5, QFont::Bold));
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    auto* sentence = new QLabel(description, this);
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignHCenter);
    sentence->setForegroundRole(QPalette::PlaceholderText);
    // A centred wrapping label gets no height for its width from the layout, so it is given both.
    sentence->setFixedWidth(420);
    sentence->setMinimumHeight(sentence->heightForWidth(420));
    layout->addWidget(sentence, 0, Qt::AlignHCenter);
    auto* open = new QPushButton("Open Presentation\u2026", this);
    open->setObjectName("openPresentationButton");
    open->setDefault(true);
    // Captured by reference, so the relay has to outlive this view.
    connect(open, &QPushButton::clicked, this, [&relay] { relay.requestOpen(); });
    layout->addSpacing(6);
    layout->addWidget(open, 0, Qt::AlignHCenter);
    // Spare height goes one part above and two below, which sets the content higher than the
    // middle: 90 spare points give 30 above and 60 below.
    layout->addStretch(2);
}

}  // namespace TavolinWidgets
