#pragma once
// The "Compare slides" content of the review tab: a slide picker, the switch
// between two-up and one-at-a-time, the zoom, and below them the two rendered
// images with the summary of changed and overflowing text boxes, the failure
// line, or a busy indicator while the job runs. It starts its first job when
// it first comes on screen.
#include <QPixmap>
#include <QWidget>

#include <Tavolin/repair/SlideComparison.hpp>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSlider;

namespace TavolinWidgets {

class SlideComparisonView : public QWidget {
    Q_OBJECT

public:
    /// Takes ownership of the comparison.
    explicit SlideComparisonView(Tavolin::SlideComparison* comparison, QWidget* parent = nullptr);

    Tavolin::SlideComparison& comparison() const { return *comparison_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Column {
        QWidget* widget = nullptr;
        QLabel* image = nullptr;
        QPixmap pixmap;
    };

    void showContent();
    void showPages();
    Column makeColumn(const char* caption, QWidget* parent);

    Tavolin::SlideComparison* comparison_ = nullptr;
    QComboBox* picker_ = nullptr;
    QCheckBox* single_ = nullptr;
    QCheckBox* after_ = nullptr;
    QSlider* zoom_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    Column before_;
    Column afterColumn_;
    QLabel* summary_ = nullptr;
    QLabel* notices_ = nullptr;
    QWidget* failure_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace TavolinWidgets
