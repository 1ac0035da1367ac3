#pragma once
// The repair page: the header with the tab control, the sections of the shown
// tab in a grouped form (the Typography tab's rules, language rules and
// tidy-up, the Review & Save tab's preview and result; the other tabs' contents are drawn by their own pages), the
// conflict banner and notice, and the action bar pinned below with Preview
// and Save. Everything shown comes from Tavolin::RepairPageModel; section
// widgets are kept while the page lives, so a field keeps its focus when a
// banner comes or goes.
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <Tavolin/repair/RepairPageModel.hpp>
#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/TypographyTab.hpp>

class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace TavolinWidgets {

class FormSectionBox;

class PresentationRepairView : public QWidget {
    Q_OBJECT

public:
    using DestinationChooser = std::function<std::optional<std::filesystem::path>(const std::string&)>;

    PresentationRepairView(Tavolin::InspectorModel& inspector, Tavolin::RepairModel& repair,
                           Tavolin::StudioModel& studio, Tavolin::CommandRelay& relay,
                           DestinationChooser chooseDestination, QWidget* parent = nullptr);

    Tavolin::RepairPageModel& pageModel() const { return *model_; }
    /// The section shown for a kind; null while the shown tab has none.
    FormSectionBox* shownSection(Tavolin::RepairSectionKind kind) const;

private:
    void update();
    void buildPage();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildActionBar(QWidget* parent);
    QWidget* buildOverlay(QWidget* parent);
    FormSectionBox* section(const Tavolin::RepairSection& shown);
    QWidget* sectionContent(Tavolin::RepairSectionKind kind, QWidget* parent);
    QWidget* bulkEntries(QWidget* parent);
    QWidget* ruleSection(bool fonts, QWidget* parent);
    QWidget* tidyUp(QWidget* parent);
    void revealSavedReport(int turnsLeft = 10, QRect lastPlace = {});

    Tavolin::RepairPageModel* model_ = nullptr;
    Tavolin::TypographyTab tab_;
    Tavolin::ReviewTab review_;
    QStackedLayout* states_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* page_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* tabControl_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QVBoxLayout* form_ = nullptr;
    std::map<Tavolin::RepairSectionKind, FormSectionBox*> sections_;
    QLabel* banner_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* save_ = nullptr;
    QWidget* overlay_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    bool revealReport_ = false;  // a save has just brought a report the page has not yet scrolled to
};

}  // namespace TavolinWidgets
