#pragma once
// The font list ("Fonts"): one row per font of the deck that opens onto its
// places, with how much of its use is direct, whether it is installed, and a
// menu to show its places, replace it or copy its name. Its content is
// Tavolin::TypographyInventory; which rows are open lives only as long as the view.
#include <QWidget>

#include <Tavolin/presentation/TypographyInventory.hpp>

class QVBoxLayout;

namespace Tavolin {
class OccurrenceTreeModel;
}

namespace TavolinWidgets {

class OccurrenceTree;

class PresentationFontsView : public QWidget {
    Q_OBJECT

public:
    PresentationFontsView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay, QWidget* parent = nullptr);

    Tavolin::TypographyInventory& page() { return page_; }
    /// The font list; null while nothing is open.
    OccurrenceTree* tree() const { return tree_; }
    /// Puts the row's font name alone on the clipboard, as plain text.
    static void copyFontName(const Tavolin::FontRow& row);

private:
    void rebuild();
    void fillRows();
    void showMenu(const QPoint& at);

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    Tavolin::TypographyInventory page_;
    std::vector<Tavolin::FontRow> rows_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    Tavolin::OccurrenceTreeModel* treeModel_ = nullptr;
    OccurrenceTree* tree_ = nullptr;
};

}  // namespace TavolinWidgets
