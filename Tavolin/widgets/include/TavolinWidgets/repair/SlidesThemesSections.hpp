#pragma once
// The contents of the Slides & Themes tab's sections: hidden slides, theme
// changes, and the slide masters with their layout destinations. Each follows
// the models it reads and edits drafts through Tavolin::SlidesThemesTab.
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/StudioModel.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/repair/RepairPageModel.hpp>

class QWidget;

namespace TavolinWidgets {

/// The content of a Slides & Themes section; null for a kind of another tab.
QWidget* slidesThemesSection(Tavolin::RepairSectionKind kind, Tavolin::InspectorModel& inspector,
                             Tavolin::RepairModel& repair, Tavolin::StudioModel& studio, QWidget* parent);

}  // namespace TavolinWidgets
