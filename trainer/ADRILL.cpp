// Placeholder until this window lands.
#include "adrill.hpp"

#include "avocwdw.hpp"

ADrillWindow::ADrillWindow(std::uint32_t, AVocabularyWindow* vWindow, int, std::uint32_t) : QWidget(vWindow, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ADrillWindow::~ADrillWindow() = default;
