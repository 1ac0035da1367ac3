#pragma once
// Two read-only samples of a scheme as a slide would wear it. The colour
// preview is a small card on Light 1: a title in Dark 2, three bars in
// Accent 1 to 3, six dots in Accent 1 to 6 and a link in the hyperlink colour.
// The font preview shows "Aa あいうえお 1234567890" in the headings face above
// the body face; an empty face means the system font.
#include <QWidget>

#include <string>

#include <Themes/ThemeColorScheme.hpp>

class QLabel;

namespace TavolinWidgets {

class ColorSchemePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* titleText = "Quarterly Review";
    static constexpr const char* linkText = "Learn more";

    explicit ColorSchemePreview(const Themes::ThemeColorScheme& scheme, QWidget* parent = nullptr);

    void setScheme(const Themes::ThemeColorScheme& scheme);
    const Themes::ThemeColorScheme& scheme() const { return scheme_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Themes::ThemeColorScheme scheme_;
};

class FontSchemePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* sample = "Aa \u3042\u3044\u3046\u3048\u304a 1234567890";

    explicit FontSchemePreview(QWidget* parent = nullptr);

    /// The headings' and the body's faces, used as given (not trimmed).
    void setFaces(const std::string& major, const std::string& minor);
    QLabel* majorSample() const { return major_; }
    QLabel* minorSample() const { return minor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* major_ = nullptr;
    QLabel* minor_ = nullptr;
};

}  // namespace TavolinWidgets
