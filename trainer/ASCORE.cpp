// Placeholder until this window lands.
#include "ascore.hpp"

#include "avocwdw.hpp"

AScoreWindow::AScoreWindow(AVocabularyWindow* parentWnd) : QWidget(parentWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

AScoreWindow::~AScoreWindow() = default;
