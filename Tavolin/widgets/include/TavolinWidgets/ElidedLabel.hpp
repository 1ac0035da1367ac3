#pragma once
// A one-line plain-text label that shortens its text in the middle to fit,
// never wrapping.
#include <QLabel>

namespace TavolinWidgets {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateElision();

    QString fullText_;
};

}  // namespace TavolinWidgets
