#pragma once
// The start page: the invitation to open a presentation beside a drawing of
// stacked slides, the card that continues with the inspected presentation,
// and the four library cards. Its logic is Tavolin::WorkspaceHome.
#include <QWidget>

#include <Tavolin/presentation/WorkspaceHome.hpp>

class QLabel;

namespace TavolinWidgets {

/// Three slide cards stacked on top of each other; decoration only.
class DeckIllustration : public QWidget {
    Q_OBJECT

public:
    explicit DeckIllustration(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class WorkspaceHomeView : public QWidget {
    Q_OBJECT

public:
    WorkspaceHomeView(Tavolin::CommandRelay& relay, Tavolin::InspectorModel& inspector, QWidget* parent = nullptr);

private:
    QWidget* buildOpeningRow();
    QWidget* buildContinueCard();
    QWidget* buildLibraryGrid();
    void updateContinueCard();

    Tavolin::WorkspaceHome home_;
    QWidget* continueCard_ = nullptr;
    QLabel* continueName_ = nullptr;
};

}  // namespace TavolinWidgets
