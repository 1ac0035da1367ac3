#pragma once
// The design editor sheet: the name, the fonts and the colours of one brand
// theme, each half with its preview, a "Choose from Library…" menu and a
// button that opens its scheme editor over this sheet. Save hands the working
// copy to the caller and closes; Cancel (or Escape) drops it.
#include <QDialog>
#include <QPointer>

#include <functional>

#include <Tavolin/studio/StudioDesignDraft.hpp>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace TavolinWidgets {

class ColorSchemePreview;
class FontSchemePreview;

class StudioDesignEditor : public QDialog {
    Q_OBJECT

public:
    using SaveAction = std::function<void(const Themes::ThemeDesign&)>;

    StudioDesignEditor(const Themes::ThemeDesign& design, Tavolin::LibraryModel& library, SaveAction onSave,
                       QWidget* parent = nullptr);

    /// Opens the sheet over `parent`'s window; it deletes itself once closed.
    static StudioDesignEditor* open(QWidget* parent, const Themes::ThemeDesign& design, Tavolin::LibraryModel& library,
                                    SaveAction onSave);

    Tavolin::StudioDesignDraft& draft() { return draft_; }
    QLineEdit* nameField() const { return name_; }
    QToolButton* fontsLibraryMenu() const { return fontsMenu_; }
    QToolButton* colorsLibraryMenu() const { return colorsMenu_; }
    QPushButton* editFontsButton() const { return editFonts_; }
    QPushButton* editColorsButton() const { return editColors_; }
    QLabel* fontsCaption() const { return fontsCaption_; }
    QLabel* colorsCaption() const { return colorsCaption_; }
    FontSchemePreview* fontPreview() const { return fontPreview_; }
    ColorSchemePreview* colorPreview() const { return colorPreview_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    /// The scheme editor shown over this sheet, if any.
    QDialog* schemeSheet() const { return schemeSheet_; }

private:
    QWidget* makeForm();
    QWidget* makeFontsSection(QWidget* parent);
    QWidget* makeColorsSection(QWidget* parent);
    QWidget* makeFooter();
    void fillLibraryMenus();
    void showDraft();
    void openFontEditor();
    void openColorEditor();

    Tavolin::StudioDesignDraft draft_;
    SaveAction onSave_;
    QLineEdit* name_ = nullptr;
    QToolButton* fontsMenu_ = nullptr;
    QToolButton* colorsMenu_ = nullptr;
    QPushButton* editFonts_ = nullptr;
    QPushButton* editColors_ = nullptr;
    QLabel* fontsCaption_ = nullptr;
    QLabel* colorsCaption_ = nullptr;
    FontSchemePreview* fontPreview_ = nullptr;
    ColorSchemePreview* colorPreview_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<QDialog> schemeSheet_;
};

}  // namespace TavolinWidgets
