// Placeholder until this window lands.
#include "aresult.hpp"



AResultWindow::AResultWindow(QWidget* ownerWnd, std::uint32_t, std::uint32_t) : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

AResultWindow::~AResultWindow() = default;
