// lxdereg: deletes everything the trainer keeps between runs. It takes no
// arguments; all its work is done while its window is built.
#include "lxreg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Not even Qt's own options are taken from the command line.
    int noArgs = argc > 0 ? 1 : 0;
    QApplication app(noArgs, argv);
    RegisterWindow regWindow;
    const int rc = QApplication::exec();
    return regWindow.complete() ? rc : 1;
}
