// The trainer program; the windows live in lexorin_trainer.
#include "avocwdw.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Desktops tie the running windows to the menu entry lexorin.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("lexorin"));
    return trainerMain(argc, argv);
}
