#pragma once
// The audit page ("Audit"): one section per check with its status, or its
// findings as rows that open onto their places. It follows the inspector's
// audit as last rerun; its content is Tavolin::PresentationAudit.
#include <QWidget>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>

class QVBoxLayout;

namespace TavolinWidgets {

class PresentationAuditView : public QWidget {
    Q_OBJECT

public:
    PresentationAuditView(Tavolin::InspectorModel& model, Tavolin::CommandRelay& relay, QWidget* parent = nullptr);

private:
    void rebuild();

    Tavolin::InspectorModel& model_;
    Tavolin::CommandRelay& relay_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace TavolinWidgets
