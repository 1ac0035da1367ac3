#pragma once
// The Review & Save tab's two sections: "Preview", the rows of
// Tavolin::ReviewTab (folding rows for effects, themes, merges and removals,
// the two site lists, the restore button), and "Result", the report of the
// last save with the saved file's name and its actions. Each rebuilds its
// rows only when the rows it shows change, so a folded-out row stays open
// while nothing it shows changes.
#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

#include <Tavolin/repair/ReviewTab.hpp>

class QVBoxLayout;

namespace TavolinWidgets {

class ReviewSectionView : public QWidget {
    Q_OBJECT

public:
    ReviewSectionView(Tavolin::ReviewTab& tab, QWidget* parent = nullptr);

    const std::vector<Tavolin::ReviewRow>& shownRows() const { return shown_; }

private:
    void update();
    QWidget* rowWidget(const Tavolin::ReviewRow& row, QWidget* parent);

    Tavolin::ReviewTab& tab_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<Tavolin::ReviewRow> shown_;
    std::optional<PresentationModel::RepairPreview> sitesShown_;
    bool built_ = false;
};

class SavedReportView : public QWidget {
    Q_OBJECT

public:
    SavedReportView(Tavolin::ReviewTab& tab, QWidget* parent = nullptr);

private:
    void update();

    Tavolin::ReviewTab& tab_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* rows_ = nullptr;
    std::optional<PresentationModel::RepairReport> shownReport_;
    std::optional<std::filesystem::path> shownCopy_;
};

/// A line of the review tab in its style: the symbol, the text (plain text,
/// wrapping), and the trailing value with monospaced digits.
QWidget* reviewLineWidget(const Tavolin::ReviewLine& line, QWidget* parent);

}  // namespace TavolinWidgets
