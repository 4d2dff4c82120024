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

    // id 0: a row without an id of its own; height 0: the row takes its
    // share of the parent's layout instead of a fixed height; spacing -1:
    // the style's spacing.
    ButtonRow(std::uint32_t id, QWidget* parent, int height, int margin = 0, int spacing = 0);
    QPushButton* addButton(std::uint32_t id, const QString& text);

    // Where the clicks go; a row without one leaves them to the buttons'
    // own connections.
    void setCommandHandler(Command onCommand);

    // The buttons share the whole width of the row, a single button being
    // the strip itself, instead of keeping together on the left.
    void fillWidth();

private:
    QHBoxLayout* row_;
    Command command_;
    bool fill_ = false;
};
