// A one-line label that shows a user's name: a name of any length, that
// the window's width does not follow. A text that does not fit is shown
// cut with an ellipsis, and whole in the tooltip.
#pragma once

#include <QLabel>

class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);
    NameLabel(const QString& text, QWidget* parent = nullptr);

    // QLabel's, and the tooltip that goes with it. text() stays the whole text.
    void setText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fits() const;
    void updateToolTip();
};
