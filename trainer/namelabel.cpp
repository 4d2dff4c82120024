/*
 * Draws the text whole when it fits and, when it does not, cuts it at the right with an ellipsis
 * and shows it whole in a tooltip. Both paths ask fits(), which measures the text against the
 * contents rectangle on every paint and tooltip request, so new text or a resize needs no
 * bookkeeping.
 */
#include "namelabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

NameLabel::NameLabel(QWidget* parent) : NameLabel(QString(), parent) {}

NameLabel::NameLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // A name is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}

// As high as the text, as narrow as an ellipsis.
QSize NameLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
    return QSize(ellipsis + m.left() + m.right(), QLabel::minimumSizeHint().height());
}

bool NameLabel::fits() const
{
    return fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

bool NameLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !fits()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void NameLabel::paintEvent(QPaintEvent* event)
{
    if (fits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // The label's own alignment, palette and enabled state are used, so a cut name is placed and
    // coloured like a whole one.
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
