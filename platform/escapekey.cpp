/*
 * A filter parented to the window, and so deleted with it, runs the callback for a plain Escape
 * key press that reaches the window itself. It consumes only that key; every other event passes
 * on.
 */
#include "escapekey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {
// Installed on the window: a key that a control leaves unused comes up to it.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QWidget* window, std::function<void()> close) : QObject(window), close_(std::move(close)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        close_();
        return true;
    }

private:
    std::function<void()> close_;
};
} // namespace

void closeOnEscape(QWidget* window, std::function<void()> close)
{
    // Qt runs the most recently installed filter first, so a later call's callback takes the key.
    window->installEventFilter(new EscapeCloses(window, std::move(close)));
}
