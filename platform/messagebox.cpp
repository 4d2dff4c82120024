#include "messagebox.h"

#include "geometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>

namespace {
MessageBoxHook& hook()
{
    static MessageBoxHook h;
    return h;
}

// A message box that fits the screen's available area. QMessageBox sizes
// itself as it is shown, wrapping long lines, but no wider than a cap of its
// own (less than a wide screen); a word longer than its text's width runs
// past its border, and thousands of words run off the screen. So the text is
// shortened as long as the box with its frame would not fit the screen or a
// word would not fit the width the box gives its text: the quoted name
// first, then any line.
class FittedBox : public QMessageBox {
public:
    FittedBox(QWidget* owner, QString before, QString name, QString after)
        : QMessageBox(owner), before_(std::move(before)), name_(std::move(name)), after_(std::move(after))
    {
        // Texts carry names of users, stores and files: never markup.
        setTextFormat(Qt::PlainText);
        setText(before_ + name_ + after_);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (event->spontaneous()) {
            QMessageBox::showEvent(event);
            return;
        }
        fit();                         // visible from here on: every setText sizes the box anew
        QMessageBox::showEvent(event); // centred over a shown owner
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        // Over an owner not yet placed it would sit anywhere.
        centred_ = !owner || !owner->isVisible();
        if (centred_)
            centreOnScreen(this);
        else
            keepOnScreen(this);
    }

    // Sized again once shown (the box lays its text out anew): still centred.
    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (centred_ && isVisible())
            centreOnScreen(this);
    }

private:
    void fit()
    {
        const QRect area = availableDesktopRect();
        QMargins frame = expectedFrameMargins(this);
        if (frame.isNull())
            frame = QMargins(8, 32, 8, 8); // room for a frame that no window shows yet
        const QSize room = area.size().shrunkBy(frame);
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QFontMetrics fm = label ? label->fontMetrics() : fontMetrics();
        const int least = fm.horizontalAdvance(QStringLiteral("WWWWWW\u2026"));
        auto fits = [&] {
            return width() <= room.width() && height() <= room.height() && (!label || wordsFit(label));
        };
        auto shorten = [&](const QString& s, int budget) {
            return fm.horizontalAdvance(s) <= budget ? s : fm.elidedText(s, Qt::ElideRight, budget);
        };

        setText(before_ + name_ + after_); // sized as QMessageBox sizes it
        if (fits())
            return;
        // Budgets from the width the box gives its text (or the screen's)
        // down to a few characters.
        const int textWidth = label ? label->contentsRect().width() : 0;
        const int widest = textWidth > least ? std::min(textWidth, room.width()) : room.width();
        QList<int> budgets {widest};
        for (int b = widest * 9 / 10; b > least; b = b * 2 / 3)
            budgets << b;
        budgets << least;
        QString name = name_;
        if (!name_.isEmpty()) {
            for (int budget : budgets) {
                name = shorten(name_, budget);
                setText(before_ + name + after_);
                if (fits())
                    return;
            }
        }
        const QStringList lines = (before_ + name + after_).split(QLatin1Char('\n'));
        for (int budget : budgets) {
            QStringList shown;
            for (const QString& line : lines)
                shown << shorten(line, budget);
            setText(shown.join(QLatin1Char('\n')));
            if (fits())
                return;
        }
        // Too many lines: the buttons stay on the screen all the same.
        setFixedSize(size().boundedTo(room));
    }

    // Whether every line, wrapped at its words as the label wraps it, fits
    // the label's width: a word wider than that would run past the box.
    bool wordsFit(const QLabel* label)
    {
        if (layout())
            layout()->activate(); // the label as wide as the box now makes it
        const qreal width = label->contentsRect().width();
        QTextOption wrap;
        wrap.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            QTextLayout text(line, label->font());
            text.setTextOption(wrap);
            text.beginLayout();
            bool fit = true;
            for (QTextLine row = text.createLine(); row.isValid() && fit; row = text.createLine()) {
                row.setLineWidth(width);
                fit = row.naturalTextWidth() <= width + 0.5;
            }
            text.endLayout();
            if (!fit)
                return false;
        }
        return true;
    }

    QString before_, name_, after_;
    bool centred_ = false;
};

MsgResult show(QWidget* owner, MsgSeverity severity, const QString& before, const QString& name, const QString& after)
{
    QString title = owner ? owner->window()->windowTitle() : QString();
    if (title.isEmpty())
        title = QApplication::applicationDisplayName();
    if (hook())
        return hook()({owner, severity, title, before + name + after});

    FittedBox box(owner, before, name, after);
    box.setWindowTitle(title);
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
} // namespace

void setMessageBoxHook(MessageBoxHook h)
{
    hook() = std::move(h);
}

MsgResult showMessage(QWidget* owner, MsgSeverity severity, const QString& text)
{
    return show(owner, severity, text, QString(), QString());
}

MsgResult showMessage(QWidget* owner, MsgSeverity severity, const QString& text, const QString& name)
{
    const qsizetype at = text.indexOf(QLatin1String("%1"));
    if (at < 0)
        return show(owner, severity, text, name, QString());
    return show(owner, severity, text.left(at), name, text.mid(at + 2));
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
