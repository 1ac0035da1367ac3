#pragma once
// The overview page ("Presentation"): the file's name with the two ways into
// the work, the key counts, the theme of every slide master with a button
// that installs it into the Office library, and the status of the four audit
// checks. Its content is Tavolin::PresentationOverview.
#include <QWidget>

#include <Tavolin/presentation/PresentationOverview.hpp>

class QVBoxLayout;

namespace TavolinWidgets {

class PresentationOverviewView : public QWidget {
    Q_OBJECT

public:
    PresentationOverviewView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay,
                             Tavolin::LibraryModel& library, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildGlance(QWidget* parent);
    QWidget* buildThemes(QWidget* parent);
    QWidget* buildAudit(QWidget* parent);

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    Tavolin::PresentationOverview page_;
    /// "More about this file": view state, folded when the page is made.
    bool moreExpanded_ = false;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace TavolinWidgets
