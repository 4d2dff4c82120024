#include "progressindicator.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QtWidgets/qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBorder = 2;      // sunken border of the shaft
constexpr int kArmHalf = 5;     // the arm is 2 * kArmHalf + 1 pixels wide
constexpr int kArmOverhang = 3; // the arm stands out above and below the shaft
constexpr int kTickGap = 2;     // between arm bottom and tick mark
constexpr int kTickLength = 6;
constexpr int kTextGap = 1; // between tick mark and its text
constexpr int kTextPad = 6; // least room between two tick texts
} // namespace

ProgressIndicator::ProgressIndicator(QWidget* parent, std::uint32_t tickCount) : QWidget(parent)
{
    const std::uint32_t n = std::max<std::uint32_t>(tickCount, 1);
    for (std::uint32_t i = 0; i < n; ++i)
        tickTexts_.append(QString());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void ProgressIndicator::setTickText(std::uint32_t tick, const QString& text)
{
    if (tick >= numberOfTicks())
        return;
    tickTexts_[qsizetype(tick)] = text;
    updateGeometry();
    update();
}

QString ProgressIndicator::tickText(std::uint32_t tick) const
{
    return tick < numberOfTicks() ? tickTexts_.at(qsizetype(tick)) : QString();
}

void ProgressIndicator::setShaftBreadth(int pixels)
{
    breadth_ = std::max(pixels, 2 * kBorder + 1);
    updateGeometry();
    update();
}

// Wide enough that the first and last tick texts sit centred on their
// ticks without being cut, and that the arm fits inside the shaft.
int ProgressIndicator::sideMargin() const
{
    const QFontMetrics fm(font());
    const int ends = std::max(fm.horizontalAdvance(tickTexts_.first()), fm.horizontalAdvance(tickTexts_.last()));
    return std::max(kArmHalf + kBorder + 1, (ends + 1) / 2 + 1);
}

int ProgressIndicator::blockHeight() const
{
    return kArmOverhang + breadth_ + kArmOverhang + kTickGap + kTickLength + kTextGap + QFontMetrics(font()).height();
}

ProgressIndicator::Metrics ProgressIndicator::metrics() const
{
    const int margin = sideMargin();
    const int top = std::max(0, (height() - blockHeight()) / 2);
    return {margin, std::max(0, width() - 2 * margin), top + kArmOverhang};
}

int ProgressIndicator::armRange() const
{
    return metrics().range;
}

int ProgressIndicator::tickPixel(std::uint32_t tick) const
{
    const int range = armRange();
    const std::int64_t n = numberOfTicks();
    if (n <= 1 || range <= 1)
        return 0;
    const std::int64_t i = std::min<std::int64_t>(tick, n - 1);
    // Nearest pixel, so ticks are spread as evenly as whole pixels allow.
    return int((i * (range - 1) + (n - 1) / 2) / (n - 1));
}

void ProgressIndicator::moveArmToTick(std::uint32_t tick)
{
    armOnTick_ = true;
    armTick_ = std::min(tick, numberOfTicks() - 1);
    update();
}

void ProgressIndicator::moveArmToPixel(int pixel)
{
    const int range = armRange();
    armOnTick_ = false;
    armFraction_ = range > 1 ? double(std::clamp(pixel, 0, range - 1)) / (range - 1) : 0.0;
    update();
}

int ProgressIndicator::armPixelOffset() const
{
    if (armOnTick_)
        return tickPixel(armTick_);
    const int range = armRange();
    return range > 1 ? int(std::lround(armFraction_ * (range - 1))) : 0;
}

std::uint32_t ProgressIndicator::armTickOffset() const
{
    if (armOnTick_)
        return armTick_;
    return std::uint32_t(std::lround(armFraction_ * (numberOfTicks() - 1)));
}

QSize ProgressIndicator::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& t : tickTexts_)
        widest = std::max(widest, fm.horizontalAdvance(t));
    const int n = int(numberOfTicks());
    const int track = std::max(40, (n - 1) * (widest + kTextPad) + 1);
    return QSize(2 * sideMargin() + track, blockHeight());
}

QSize ProgressIndicator::sizeHint() const
{
    const QSize min = minimumSizeHint();
    return QSize(std::max(min.width(), 240), min.height() + 4);
}

void ProgressIndicator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const Metrics m = metrics();
    const int armX = m.trackLeft + armPixelOffset();

    // Shaft: sunken, the arm's whole travel inside it.
    const QRect shaft(m.trackLeft - kArmHalf - kBorder, m.shaftTop, std::max(m.range, 1) + 2 * (kArmHalf + kBorder),
                      breadth_);
    const QBrush base = pal.brush(QPalette::Base);
    qDrawShadePanel(&p, shaft, pal, true, kBorder, &base);

    // Ribbon from home to the arm.
    const QRect inner = shaft.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (armX >= inner.left())
        p.fillRect(QRect(QPoint(inner.left(), inner.top()), QPoint(armX, inner.bottom())),
                   pal.brush(QPalette::Highlight));

    // Ticks and their texts under the shaft.
    const QFontMetrics fm(font());
    const int tickTop = m.shaftTop + breadth_ + kArmOverhang + kTickGap;
    const int textTop = tickTop + kTickLength + kTextGap;
    p.setPen(pal.color(QPalette::WindowText));
    for (std::uint32_t i = 0; i < numberOfTicks(); ++i) {
        const int x = m.trackLeft + tickPixel(i);
        p.drawLine(x, tickTop, x, tickTop + kTickLength - 1);
        const QString& text = tickTexts_.at(qsizetype(i));
        if (text.isEmpty())
            continue;
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w / 2 - 1, textTop, w + 2, fm.height()), Qt::AlignCenter, text);
    }

    // Arm: a raised knob with a mark on its exact position.
    const QRect arm(armX - kArmHalf, m.shaftTop - kArmOverhang, 2 * kArmHalf + 1, breadth_ + 2 * kArmOverhang);
    const QBrush button = pal.brush(QPalette::Button);
    qDrawShadePanel(&p, arm, pal, false, 2, &button);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(armX, arm.top() + 4, armX, arm.bottom() - 4);
}
