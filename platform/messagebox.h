// Message boxes of both programs, with a seam through which tests answer them.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

enum class MsgSeverity { Warning, Information, Error };
enum class MsgResult { Ok, Cancel };

// Warning: OK and Cancel; Information and Error: OK. A box has no title of
// its own: it shows its owner's title. On the screen a box fits the
// screen's available area with its buttons, a line too long for it cut with
// an ellipsis; over an owner that is not shown it is centred on the screen.
MsgResult showMessage(QWidget* owner, MsgSeverity severity, const QString& text);

// A box that quotes a name: the name stands where text holds "%1". On the
// screen the name is the first thing shortened (with an ellipsis) to what
// fits; the hook sees it whole.
MsgResult showMessage(QWidget* owner, MsgSeverity severity, const QString& text, const QString& name);

// Tests install a hook that sees every box instead of the user and answers it.
struct MessageBoxCall {
    QWidget* owner;
    MsgSeverity severity;
    QString title;
    QString text;
};
using MessageBoxHook = std::function<MsgResult(const MessageBoxCall&)>;
void setMessageBoxHook(MessageBoxHook hook);

// Tells the user what failed (an AccessError, or any other exception);
// the program goes on.
void reportError(QWidget* owner, const std::exception& error);

// Runs fn and reports whatever it throws; true when it ran through. Every
// event handler that reaches stores, modules or help files goes through it
// so that no exception crosses the event loop.
bool guarded(QWidget* owner, const std::function<void()>& fn);
