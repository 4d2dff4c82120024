// Placeholder until this window lands.
#include "amistake.hpp"

#include "avocwdw.hpp"

AMistakeWindow::AMistakeWindow(const QString&, AVocabularyWindow* ownerWnd) : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

AMistakeWindow::~AMistakeWindow() = default;
