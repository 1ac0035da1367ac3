#pragma once
// The contents of the Sharing tab's sections: the document property rows with
// "Clear names and company", and the link change rows with the menu that adds
// them. Fields keep their focus while the user types: rows are drawn anew only
// when rows come or go.
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/repair/RepairPageModel.hpp>

class QWidget;

namespace TavolinWidgets {

/// The content of a Sharing section; null for a kind of another tab.
QWidget* sharingSection(Tavolin::RepairSectionKind kind, Tavolin::InspectorModel& inspector,
                        Tavolin::RepairModel& repair, QWidget* parent);

}  // namespace TavolinWidgets
