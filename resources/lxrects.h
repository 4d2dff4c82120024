// Where the trainer's windows go and how large they are, declared once
// beside the ids. Rectangles are frames in the desktop's lower-left
// coordinates (geometry.h turns them into Qt's); sizes are whole frames.
#pragma once

#include <QSize>

namespace rects {

// A frame from (x1, y1) at the lower left to (x2, y2) at the upper right.
struct LowerLeft {
    int x1, y1, x2, y2;
};

// The main window and the word-list viewer: the whole desktop but a strip
// this high along the bottom edge. The missed-words window takes the same.
inline constexpr int bottomStrip = 25;

// The start-up window: the desktop inset this far on every side.
inline constexpr int startupInset = 80;

// The user dialog, and its name box within the frame (from the frame's
// lower left, title bar and borders included).
inline constexpr LowerLeft user {200, 200, 475, 400};
inline constexpr LowerLeft userNameBox {12, 35, 261, 166};

// The test window: this size, its left edge at testLeft, centred in height.
inline constexpr int testLeft = 160;
inline constexpr QSize test {480, 370};

// The score and result windows keep their size; the window manager places them.
inline constexpr QSize score {440, 340};
inline constexpr QSize result {400, 300};

// The drill window's size at least (it is placed by the window manager);
// room for its rows to take their shares.
inline constexpr QSize drillMinimum {600, 360};

} // namespace rects
