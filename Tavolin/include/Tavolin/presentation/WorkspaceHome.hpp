#pragma once
// The start page ("Home") as values: the invitation to open a presentation,
// the card that continues with the one already inspected, and the four
// library cards. Its only actions ask for the open panel or switch pages.
#include <array>
#include <string>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>

namespace Tavolin {

/// Named tints of the page's drawings; the view turns them into colours.
enum class Tint { purple, orange, blue, mint, indigo };

struct LibraryCard {
    const char* title;
    const char* text;
    const char* symbol;
    Tint tint;
    SidebarSelection target;
};

struct PageButton {
    const char* title;
    SidebarSelection target;
};

class WorkspaceHome {
public:
    static constexpr const char* navigationTitle = "Home";
    static constexpr const char* heading = "Open a presentation";
    static constexpr const char* invitation = "Inspect fonts, change proofing languages, and preview a repaired copy.";
    static constexpr const char* openTitle = "Open Presentation\u2026";
    static constexpr const char* dropHint = "You can also drop a PowerPoint file anywhere in this window.";
    static constexpr const char* continueTitle = "Continue with your presentation";
    static constexpr const char* libraryHeading = "Make it yours";
    static constexpr const char* roadLine = "Inspect \u2192 Choose repairs \u2192 Preview \u2192 Save a copy";

    static constexpr std::array<PageButton, 3> continueButtons{{
        {"Overview", SidebarSelection::presentationOverview},
        {"Audit", SidebarSelection::presentationAudit},
        {"Repair", SidebarSelection::presentationRepair},
    }};

    static constexpr std::array<LibraryCard, 4> libraryCards{{
        {"My Themes", "Pair fonts and colors. See your brand take shape.", "paintpalette.fill", Tint::purple,
         SidebarSelection::studioThemes},
        {"Templates & Themes", "A home for PowerPoint, Word, Excel, and Office theme files.", "square.stack.3d.up.fill",
         Tint::orange, SidebarSelection::assets},
        {"Theme Fonts", "Create the font combinations Office is missing.", "textformat", Tint::blue,
         SidebarSelection::libraryFonts},
        {"Theme Colors", "Keep your favorite palettes ready for Office.", "swatchpalette.fill", Tint::mint,
         SidebarSelection::libraryColors},
    }};

    WorkspaceHome(CommandRelay& relay, const InspectorModel& inspector) : relay_(relay), inspector_(inspector) {}

    /// While an inspected presentation is loaded.
    bool showsContinueCard() const { return inspector_.inventory().has_value(); }
    /// The inspected file's name as it is; empty without one.
    std::string continueFileName() const;

    /// "Open Presentation…": asks the window for the open panel.
    void openPresentation() { relay_.requestOpen(); }
    void show(SidebarSelection page) { relay_.setSelection(page); }

private:
    CommandRelay& relay_;
    const InspectorModel& inspector_;
};

}  // namespace Tavolin
