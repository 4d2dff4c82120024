// Placeholder until this window lands.
#include "atest.hpp"

#include "avocwdw.hpp"

ATestWindow::ATestWindow(AVocabularyWindow* ownerWnd, std::uint32_t, AVocabularyRange*, long) : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ATestWindow::~ATestWindow() = default;
