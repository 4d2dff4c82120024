// A row of push buttons below a window's client, left to right, each named
// by its command id; never a default button, every button a tab stop. A
// click reaches the row's command handler with the button's id.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QHBoxLayout;
class QPushButton;

class ButtonRow : public QWidget {
    Q_OBJECT
public:
    using Command = std::function<void(std::uint32_t id)>;

    // height 0: the row takes its share of the parent's layout instead of a
    // fixed height; spacing -1: the style's spacing.
    ButtonRow(std::uint32_t id, QWidget* parent, int height, int margin = 0, int spacing = 0);
    QPushButton* addButton(std::uint32_t id, const QString& text);

    // Where the clicks go; a row without one leaves them to the buttons'
    // own connections.
    void setCommandHandler(Command onCommand);

private:
    QHBoxLayout* row_;
    Command command_;
};
