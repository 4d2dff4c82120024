// A row of push buttons below a window's client, left to right, each named
// by its command id; never a default button, every button a tab stop.
#pragma once

#include <QWidget>
#include <cstdint>

class QHBoxLayout;
class QPushButton;

class ButtonRow : public QWidget {
    Q_OBJECT
public:
    ButtonRow(std::uint32_t id, QWidget* parent, int height, int margin = 0, int spacing = 0);
    QPushButton* addButton(std::uint32_t id, const QString& text);

private:
    QHBoxLayout* row_;
};
