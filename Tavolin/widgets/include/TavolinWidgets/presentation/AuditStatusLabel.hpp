#pragma once
// The status of one audit check as the overview and audit pages show it:
// "Not evaluated" or "No findings" with their symbol in the secondary style,
// or the number of findings.
#include <QWidget>

#include <Tavolin/presentation/AuditVocabulary.hpp>

class QLabel;

namespace TavolinWidgets {

class AuditStatusLabel : public QWidget {
    Q_OBJECT

public:
    explicit AuditStatusLabel(const Tavolin::AuditStatus& status, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* text_ = nullptr;
};

}  // namespace TavolinWidgets
