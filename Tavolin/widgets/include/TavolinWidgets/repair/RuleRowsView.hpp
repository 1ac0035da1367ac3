#pragma once
// The font rule rows or the language rule rows of the Typography tab, one
// widget row per row of a RuleListModel. Rows follow the model's inserts,
// removals and data changes, so editing one rule never rebuilds another's
// row and a field keeps its focus while the user types.
#include <QWidget>

#include <vector>

#include <Tavolin/repair/RuleListModel.hpp>

class QVBoxLayout;

namespace TavolinWidgets {

class RuleRow;

class RuleRowsView : public QWidget {
    Q_OBJECT

public:
    RuleRowsView(Tavolin::RuleListModel::Kind kind, Tavolin::TypographyTab tab, QWidget* parent = nullptr);

    Tavolin::RuleListModel& model() const { return *model_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    /// The widget of one row, for tests.
    QWidget* rowWidget(int row) const;

private:
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void rebuild();
    void refresh(int first, int last);

    Tavolin::TypographyTab tab_;
    Tavolin::RuleListModel* model_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<RuleRow*> rows_;
};

}  // namespace TavolinWidgets
