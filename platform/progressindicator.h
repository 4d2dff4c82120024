// Progress indicator: a read-only horizontal gauge.
//
// A sunken shaft with a ribbon from the home position (left) to the arm,
// a number of ticks spread evenly under the shaft and a text under each
// tick. The user cannot move the arm; the program moves it to a tick or to
// a pixel counted from the home position within the arm range.
//
// The arm keeps its place as a proportion of the arm range, so a gauge
// that is resized after its arm was moved still shows the same value.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class ProgressIndicator : public QWidget {
    Q_OBJECT
public:
    // tickCount ticks (at least 1) spread evenly over the shaft.
    ProgressIndicator(QWidget* parent, std::uint32_t tickCount);

    std::uint32_t numberOfTicks() const { return std::uint32_t(tickTexts_.size()); }
    void setTickText(std::uint32_t tick, const QString& text);
    QString tickText(std::uint32_t tick) const;

    // Thickness of the shaft in pixels, border included.
    void setShaftBreadth(int pixels);
    int shaftBreadth() const { return breadth_; }

    // Number of pixel positions the arm can take (0 before the gauge has
    // a usable width). Position 0 is home, armRange() - 1 the far end.
    int armRange() const;
    // Pixel position of a tick within the arm range.
    int tickPixel(std::uint32_t tick) const;

    // Both clamp to the shaft: beyond the last tick or pixel is the end.
    void moveArmToTick(std::uint32_t tick);
    void moveArmToPixel(int pixel);

    // Where the arm is: in pixels from home, and as the nearest tick.
    int armPixelOffset() const;
    std::uint32_t armTickOffset() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        int trackLeft; // x of arm position 0
        int range;     // arm range in pixels
        int shaftTop;  // y of the shaft's top edge
    };
    Metrics metrics() const;
    int sideMargin() const;
    int blockHeight() const;

    QStringList tickTexts_;
    int breadth_ = 16;
    // The arm stays on its tick, or at its share of the arm range.
    bool armOnTick_ = true;
    std::uint32_t armTick_ = 0;
    double armFraction_ = 0.0;
};
