#pragma once
// A labelled row that edits one typeface name as plain text: a warning when
// no installed font answers to the name, the field ("System default" when
// empty) and a button that opens the font panel, whose choices then write the
// chosen family into the field. The empty name means no font is set.
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QToolButton;

namespace TavolinWidgets {

class FontPickerRow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* placeholder = "System default";
    static constexpr const char* fontPanelTip = "Choose with the Font Panel";

    FontPickerRow(const QString& label, const std::string& fontName, QWidget* parent = nullptr);

    std::string fontName() const;
    /// Shows a name set elsewhere; not reported as an edit.
    void setFontName(const std::string& fontName);
    /// The warning's text while it shows ("Not installed on this computer"), else empty.
    QString warning() const;

Q_SIGNALS:
    /// Every keystroke and every font panel pick.
    void fontNameEdited(const std::string& fontName);

private:
    void updateWarning();

    QLabel* label_ = nullptr;
    QLabel* warning_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* panelButton_ = nullptr;
};

}  // namespace TavolinWidgets
