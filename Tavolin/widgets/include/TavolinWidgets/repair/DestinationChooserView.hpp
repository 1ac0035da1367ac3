#pragma once
// The destination chooser over the bulk typography sheet: the group's label,
// a search field and the list of destinations ("Keep current" first). A
// click on a row writes it into the group's cells and closes the chooser;
// Cancel or Escape closes it and changes nothing.
#include <QDialog>

#include <Tavolin/repair/BulkTypography.hpp>
#include <Tavolin/repair/DestinationListModel.hpp>

class QLineEdit;
class QListView;

namespace TavolinWidgets {

class DestinationChooserView : public QDialog {
    Q_OBJECT

public:
    DestinationChooserView(Tavolin::BulkTypography& model, QWidget* parent = nullptr);

    /// The opening of the model this chooser shows.
    const std::string& selectionID() const { return selectionID_; }
    QLineEdit* searchField() const { return search_; }
    QListView* list() const { return list_; }
    /// Presses the row at `index`, as a click does.
    void press(int index);

private:
    Tavolin::BulkTypography& model_;
    std::string selectionID_;
    Tavolin::DestinationListModel rows_;
    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
};

}  // namespace TavolinWidgets
