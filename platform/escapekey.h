// Escape as a desktop user expects it: it closes the window, as the
// window's own closing button does.
#pragma once

#include <functional>

class QWidget;

// A plain Escape that reaches the window (one that no control of it takes)
// runs close instead of going further.
void closeOnEscape(QWidget* window, std::function<void()> close);
