#pragma once
// The file details page ("File"): a picker of five tabs over a grouped form of
// what the inspection found (properties, package weight, embedded fonts,
// links, notes and comments). Its content is Tavolin::FileDetails.
#include <QWidget>

#include <Tavolin/presentation/FileDetails.hpp>

class QButtonGroup;
class QVBoxLayout;

namespace TavolinWidgets {

class PresentationFileView : public QWidget {
    Q_OBJECT

public:
    PresentationFileView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay, QWidget* parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);

private:
    void rebuild();
    void showForm();

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    /// The selected tab; view state only, so the page starts on Document Info.
    int page_ = 0;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QButtonGroup* picker_ = nullptr;
    QWidget* form_ = nullptr;
};

}  // namespace TavolinWidgets
