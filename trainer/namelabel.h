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

    QSize minimumSizeHint() const override;

protected:
    // The tooltip is decided when it is asked for, so that it follows the
    // text however it was set (QLabel::setText is not virtual).
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool fits() const;
};
