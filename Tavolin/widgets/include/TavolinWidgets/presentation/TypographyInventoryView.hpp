#pragma once
// The fonts page ("Fonts"): a "Typography" switch between the font list and
// the language list. The font list is made anew, with no rows open, each
// time the switch moves back to "Fonts".
#include <QWidget>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>

class QButtonGroup;
class QVBoxLayout;

namespace TavolinWidgets {

class TypographyInventoryView : public QWidget {
    Q_OBJECT

public:
    TypographyInventoryView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay, QWidget* parent = nullptr);

    bool showsLanguages() const { return languages_; }
    void setShowsLanguages(bool languages);

private:
    void showList();

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    /// View state: the page opens on "Fonts".
    bool languages_ = false;
    QVBoxLayout* layout_ = nullptr;
    QButtonGroup* picker_ = nullptr;
    QWidget* list_ = nullptr;
};

}  // namespace TavolinWidgets
