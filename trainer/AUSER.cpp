// Placeholder until this window lands.
#include "auser.hpp"

#include "avocwdw.hpp"

AUserDialog::AUserDialog(QString&, AVocabularyWindow* ownerWnd) : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

AUserDialog::~AUserDialog() = default;
