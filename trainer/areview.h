// The trainer's help window: a help instance for one frame, reading the
// trainer's help tables.
#pragma once

#include "helpwindow.h"

class AHelpWindow : public HelpWindow {
    Q_OBJECT
public:
    AHelpWindow(std::uint32_t helpTable, QWidget* parentWnd);
};
