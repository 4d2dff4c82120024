// The trainer's help window hands the platform's help viewer the trainer's
// help tables; the main window's help handler lives with the main window
// (AVOCWDW).
#include "areview.h"

#include "lxresources.h"

AHelpWindow::AHelpWindow(std::uint32_t helpTable, QWidget* parentWnd)
    : HelpWindow(helpTable, HelpTables {resHelpTable, resHelpSubtable}, parentWnd)
{
}
