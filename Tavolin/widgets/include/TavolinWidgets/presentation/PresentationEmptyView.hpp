#pragma once
// What the pages of an opened presentation show while none is open: "No
// Presentation", a sentence, and a button that asks for the open panel.
#include <QWidget>

namespace Tavolin {
class CommandRelay;
}

namespace TavolinWidgets {

class PresentationEmptyView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* title = "No Presentation";
    static constexpr const char* description =
        "Open a PowerPoint presentation or template to inspect its fonts, theme, and sharing details.";

    explicit PresentationEmptyView(Tavolin::CommandRelay& relay, QWidget* parent = nullptr);
};

}  // namespace TavolinWidgets
