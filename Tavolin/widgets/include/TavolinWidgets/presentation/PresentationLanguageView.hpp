#pragma once
// The language list ("Language"): one toggle per language tag of the deck,
// on while the tag is marked as expected. Marking reruns the audit at once,
// so the footer and the audit page change in the same update. Its content is
// Tavolin::TypographyInventory over a LanguageListModel.
#include <QWidget>

#include <Tavolin/presentation/TypographyInventory.hpp>

class QListView;
class QVBoxLayout;

namespace Tavolin {
class LanguageListModel;
}

namespace TavolinWidgets {

class FormSectionBox;

class PresentationLanguageView : public QWidget {
    Q_OBJECT

public:
    PresentationLanguageView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay, QWidget* parent = nullptr);

    /// The language list; null while nothing is open.
    QListView* list() const { return list_; }
    Tavolin::LanguageListModel* rows() const { return rows_; }
    QString footer() const;

private:
    void rebuild();
    void update();

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    Tavolin::TypographyInventory page_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    FormSectionBox* section_ = nullptr;
    Tavolin::LanguageListModel* rows_ = nullptr;
    QListView* list_ = nullptr;
};

}  // namespace TavolinWidgets
