#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {
MessageBoxHook& hook()
{
    static MessageBoxHook h;
    return h;
}
} // namespace

void setMessageBoxHook(MessageBoxHook h)
{
    hook() = std::move(h);
}

MsgResult showMessage(QWidget* owner, MsgSeverity severity, const QString& text)
{
    QString title = owner ? owner->window()->windowTitle() : QString();
    if (title.isEmpty())
        title = QApplication::applicationDisplayName();
    if (hook())
        return hook()({owner, severity, title, text});

    QMessageBox box(owner);
    box.setWindowTitle(title);
    // Texts carry names of users, stores and files: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (severity) {
    case MsgSeverity::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgSeverity::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgSeverity::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

void reportError(QWidget* owner, const std::exception& error)
{
    showMessage(owner, MsgSeverity::Error, QString::fromUtf8(error.what()));
}

bool guarded(QWidget* owner, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(owner, e);
    } catch (...) {
        showMessage(owner, MsgSeverity::Error, QStringLiteral("An unexpected error occurred."));
    }
    return false;
}
