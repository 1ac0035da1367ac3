#pragma once
// A section body drawn anew from the models whenever one of them announces a
// change. The old drawing is hidden and deleted later, so a menu or button of
// it may start the change that replaces it.
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace TavolinWidgets {

class RebuiltSection : public QWidget {
    Q_OBJECT

public:
    using Draw = std::function<QWidget*(QWidget* parent)>;

    RebuiltSection(Draw draw, QWidget* parent = nullptr);

    /// Draws again from the models.
    void rebuild();
    /// Draws again whenever `sender` emits `signal`.
    template <class Sender, class Signal>
    void rebuildOn(Sender* sender, Signal signal) {
        connect(sender, signal, this, &RebuiltSection::rebuild);
    }

private:
    Draw draw_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* drawing_ = nullptr;
};

}  // namespace TavolinWidgets
